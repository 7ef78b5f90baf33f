// TQuivet: the worker that runs one run over a list of folders, stamping every folder from its contents.
#pragma once

#include "engine/path_exclusion.h"
#include "engine/quivet_option.h"
#include "engine/quivet_records.h"
#include "engine/stamp_journal.h"
#include "platform/file_system.h"
#include "platform/time_zone.h"
#include "platform/worker_thread.h"
#include "vocabulary/date_time.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quivet {

class FolderWriteQueue;
class TreeLocks;

class TQuivet {
public:
    static TQuivetOption UnconfiguredOption();

    explicit TQuivet(FileSystem& fs = SystemFileSystem(), const TimeZone& zone = SystemTimeZone());
    ~TQuivet();
    TQuivet(const TQuivet&) = delete;
    TQuivet& operator=(const TQuivet&) = delete;

    // Filled by the creator before Start (a run's session does it from its request); not changed during the run.
    std::string PathName; // one folder per line
    TTimeStampedEvent OnTimeStamped;
    int KoshinDt = 0; // last-write mode: 0 keep, 1 newest, -1 oldest, 2 StampUpdateTime
    int SakuseDt = 0; // creation mode: 0 keep, 1 newest, -1 oldest, 2 StampCreateTime
    TDateTime StampUpdateTime = 0;
    TDateTime StampCreateTime = 0;
    std::atomic<int> CurrentFolderIndex{0}; // written by the engine, read by report receivers
    // Switches and filters. A new engine counts every entry and keeps both times until it is set up.
    TQuivetOption QuivetOption = UnconfiguredOption();

    // Notes every item's old times before a real run writes it; none when null. Not owned.
    StampJournal* Journal = nullptr;

    // Threads that open and list folders ahead of the scan: 0 chooses (many on network and FUSE file systems,
    // none on a local disk), 1 reads only as the scan goes. The file system must then allow concurrent opens.
    unsigned Jobs = 0;

    // Called on the engine thread when another run holds a tree this run would date (`path`): true waits
    // for it, false ends this run before it writes anything (TreeBusy then says so).
    std::function<bool(const std::string& path)> OnTreeBusy;
    // Called on the engine thread for every entry the scan meets, for progress counts.
    std::function<void()> OnEntryScanned;

    // Called on the engine thread after Execute has returned, also when an error escaped it.
    std::function<void(TQuivet& sender)> OnTerminate;

    // Starts Execute on a thread of its own.
    void Start();
    // Asks the run to stop after the entry being handled.
    void Terminate() { _terminated.store(true, std::memory_order_relaxed); }
    bool Terminated() const { return _terminated.load(std::memory_order_relaxed); }
    // Waits until the thread has ended (after OnTerminate).
    void WaitFor();
    // The error that ended Execute, empty when it ran to its end.
    const std::string& TerminateError() const { return _terminateError; }
    // True when the run ended without writing because another run held one of its trees.
    bool TreeBusy() const { return _treeBusy; }

    // The run itself; Start calls it on the worker thread, tests may call it directly.
    void Execute();
    TFileDates GetSubFolder(const std::string& path);

    // The stamping step, public for the tests of its decision table.
    TStampResult SetTimeStamp(const std::string& path, TDateTime newest, TDateTime oldest);

private:
    class TrialMemory;
    // Folder writes queued and not yet made: each holds its folder open.
    static constexpr std::size_t kWritesAhead = 256;

    void RunAndNotify();
    std::unique_ptr<TreeLocks> LockTrees(const std::vector<std::string>& folders);
    void WalkTowardsRoot(FolderHandle& folder, const std::string& path, const TFileDates& dates);
    std::unique_ptr<FolderHandle> OpenTopFolder(const std::string& path, std::string* failure);
    // Threads to read and write a chosen folder's tree with: 1 for one at a time.
    unsigned TreeJobs(FolderHandle& top) const;
    TFileDates ScanTopFolder(FolderHandle& folder, const std::string& path);
    // `listed`: the folder's own times as its parent's listing read them, where it did.
    std::optional<TFileDates> ScanFolder(FolderHandle& folder, const std::string& path,
                                         const std::optional<ItemTimes>& listed = std::nullopt);
    bool ScanSubFolder(FolderHandle& parent, const FolderEntry& entry, const std::string& path, TFileDates& dates);
    TFileDates UpdateParentFolder(FolderHandle& folder, const std::string& path, const TFileDates& scanned);
    bool IsSpecialEntry(const FolderEntry& entry) const;
    // The entries the scan takes in: links, other kinds and special entries are passed over. A folder is
    // entered, or in the sub-folder modes counted by its own times.
    bool IsScannedFolder(const FolderEntry& entry) const;
    bool IsScannedFile(const FolderEntry& entry) const;
    void FindJournalFolder();
    // True for the folder the run's journal is written into: `name` in `parent`, already opened as `folder`
    // where the caller has it.
    bool IsJournalFolder(FolderHandle& parent, const std::string& name, const std::string& path,
                         FolderHandle* folder = nullptr);
    // The item's times as this run knows them: what a trial run "wrote", else what the file system holds. A
    // trial takes `listed`, the times a listing has just read, for what the file system holds: it writes
    // nothing, so they are still the item's times, and on a share asking again is a round trip.
    std::optional<ItemTimes> ReadTimes(ItemHandle& item, const std::string& path,
                                       const std::optional<ItemTimes>& listed = std::nullopt) const;
    // After an item's last read in this line of the list: what a trial "wrote" to it is no longer needed.
    void ForgetTrialTimes(const std::string& path);
    std::optional<ItemTimes> ReadEntryTimes(FolderHandle& folder, const std::string& name, const std::string& path);
    // A file's own date: its last-write time read now, else the listing's 2-second time.
    std::optional<TDateTime> FileOwnTime(FolderHandle& folder, const FolderEntry& entry, const std::string& path,
                                         bool listingStillExact = false);
    static std::unique_ptr<ItemHandle> OpenForTimes(FolderHandle& folder, const std::string& name,
                                                    std::string* failure = nullptr);
    TStampResult StampItem(ItemHandle* item, const std::string& failure, const std::string& path, TDateTime newest,
                           TDateTime oldest, const std::optional<ItemTimes>& listed = std::nullopt);
    TStampResult StampEntry(FolderHandle& folder, const std::string& name, const std::string& path, TDateTime newest,
                            TDateTime oldest);
    // `old`: the item's exact times as read just before, or none to read them here.
    StampFailure JournalWrite(ItemHandle& item, const std::string& path, std::optional<ExactTimes> old,
                              const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite);
    // True when the guard against future dates leaves out a file of this date.
    bool IsFutureDate(TDateTime date) const;
    TDateTime FutureLimit() const;
    bool LeaveOutFuture(FolderHandle& folder, const std::string& name, const std::string& file);
    StampFailure CheckTimesFit(ItemHandle& item, const FileTime* creation, const FileTime* lastWrite) const;
    static void Raise(TFileDates& dates, TDateTime t);
    static void Lower(TFileDates& dates, TDateTime t);
    void LowerByCreation(TFileDates& dates, FileTime creation) const;
    void Report(const TTimeStampedEventArgs& args);
    TTimeStampedEventArgs StartReport(const std::string& path, const TStampResult& result) const;
    void ReportIgnored(FolderHandle& folder, const std::string& name, const std::string& path);
    // `reason`: the system's reason the folder cannot be read.
    void ReportUnreadable(const std::string& path, ItemHandle* item, const std::string& reason);
    TTimeStampedEventArgs StampReport(const std::string& path, const TStampResult& result) const;
    void ReportStamp(const std::string& path, const TStampResult& result);
    StampModes Modes() const;
    TDateTime CreateStampAfter(const TStampResult& result, TDateTime target) const;
    void ShowTimesOnDisk(TTimeStampedEventArgs& args, const TStampResult& result) const;
    bool IsExcludedPath(const std::string& file);
    bool ScanFile(FolderHandle& folder, const FolderEntry& entry, const std::string& file, TFileDates& dates);
    // `since`: where the write queue stood as the folder's scan began.
    void StampFolderItself(FolderHandle& folder, const std::string& path, TFileDates& dates,
                           const std::optional<ItemTimes>& listed, std::size_t since);
    // Real runs only: the listed times a trial reads are never needed here.
    void WriteFolderAhead(FolderHandle& folder, const std::string& path, const TFileDates& dates, std::size_t since);
    // Each returns true when it stamped (or tried to stamp) the file, so its times must be read again.
    bool StampExifDate(FolderHandle& folder, const std::string& name, const std::string& file);
    bool StampDateFromFileName(FolderHandle& folder, const std::string& name, const std::string& file);
    bool StampArchive(FolderHandle& folder, const std::string& name, const std::string& file);
    TDateTime Local(FileTime ft) const;

    FileSystem& _fs;
    const TimeZone& _zone;
    std::atomic<bool> _terminated{false};
    WorkerThread _thread;
    std::string _terminateError;
    // Set once a journal write has failed: no write starts after it, on any thread.
    std::atomic<bool> _journalFailed{false};
    std::mutex _journalMutex; // the journal and the error it ends the run with, for writes on several threads
    // The folder writes of a real run on a share, issued ahead; null when each is written as the scan goes.
    std::unique_ptr<FolderWriteQueue> _writes;
    std::unique_ptr<PathExclusion> _exclusion;
    bool _treeBusy = false;
    TDateTime _futureLimit = 0;  // dates later than this are left out; 0 when the guard is off
    bool _futureFound = false;   // a check of the file being scanned found a date beyond the limit
    bool _fileTimesRead = false; // a check of the file being scanned read its times after the listing did
    // What a trial run "wrote", by path, until the items are read for the last time.
    std::unordered_map<std::string, ItemTimes> _trialTimes;
    struct JournalFolder {
        std::string path;
        std::string name;
        std::optional<FolderIdentity> identity;
    };
    std::optional<JournalFolder> _journalFolder; // left out of the run: it changes while the run goes
    bool _trialTimesKeptToEnd = false;           // several lines: kept until the run's last line is done
};

} // namespace quivet
