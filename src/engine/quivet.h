// TQuivet: the worker that runs one run over a list of folders, stamping every folder from its contents.
#pragma once

#include "engine/date_time.h"
#include "engine/path_exclusion.h"
#include "engine/quivet_option.h"
#include "engine/quivet_records.h"
#include "platform/file_system.h"
#include "platform/time_zone.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace quivet {

struct TZipHeader;
class TZipThread;

class TQuivet {
public:
    explicit TQuivet(FileSystem& fs = SystemFileSystem(), const TimeZone& zone = SystemTimeZone());
    ~TQuivet();
    TQuivet(const TQuivet&) = delete;
    TQuivet& operator=(const TQuivet&) = delete;

    // Filled by the creator before Start; not changed during the run.
    std::string PathName; // one folder per line
    bool SystemFile = false;
    bool CreateDate = false;
    bool OldestDate = false;
    bool UpdateDate = false;
    TTimeStampedEvent OnTimeStamped;
    bool SubFile = false;
    bool SubFolder = false;
    int KoshinDt = 0; // last-write mode: 0 keep, 1 newest, -1 oldest, 2 StampUpdateTime
    int SakuseDt = 0; // creation mode: 0 keep, 1 newest, -1 oldest, 2 StampCreateTime
    bool StampAllUpdate = false;
    TDateTime StampUpdateTime = 0;
    bool StampAllCreate = false;
    TDateTime StampCreateTime = 0;
    std::atomic<int> CurrentFolderIndex{0}; // written by the engine, read by report receivers
    bool ZipLzh = false;
    TDateTime fdt = 0; // oldest entry date of the archive being read
    TDateTime ldt = 0; // newest entry date of the archive being read
    TQuivetOption QuivetOption;
    bool IsStampWithoutFiles = false;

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

    // The run itself; Start calls it on the worker thread, tests may call it directly.
    void Execute();
    TFileDates GetSubFolder(const std::string& path);
    // The archive reader's entry event: widens fdt/ldt by the entry's date.
    void zipHeader(TZipThread& sender, const TZipHeader& header);

    // The stamping step, public for the tests of its decision table.
    TStampResult SetTimeStamp(const std::string& path, TDateTime newest, TDateTime oldest);

private:
    class TrialMemory;

    void RunAndNotify();
    std::optional<TFileDates> ScanFolder(const std::string& path);
    TFileDates UpdateParentFolder(const std::string& ancestor, const TFileDates& scanned);
    bool IsSpecialEntry(const FolderEntry& entry) const;
    // A file's own date: its last-write time read now, else the listing's 2-second time.
    std::optional<TDateTime> FileOwnTime(const std::string& path, const FolderEntry& entry, OpenAccess access,
                                         bool listingStillExact = false);
    std::unique_ptr<ItemHandle> OpenForTimes(const std::string& path);
    static void Raise(TFileDates& dates, TDateTime t);
    static void Lower(TFileDates& dates, TDateTime t);
    void LowerByCreation(TFileDates& dates, FileTime creation) const;
    void Report(const TTimeStampedEventArgs& args);
    TTimeStampedEventArgs StartReport(const std::string& path, const TStampResult& result) const;
    void ReportIgnored(const std::string& file);
    void ReportContentStamp(const std::string& path, const TStampResult& result, TDateTime newest, TDateTime oldest);
    void ReportFixedStamp(const std::string& path, const TStampResult& result);
    void ReportFolderStamp(const std::string& path, const TStampResult& result, TDateTime newest, TDateTime oldest);
    TDateTime CreateStampAfter(const TStampResult& result, TDateTime target) const;
    bool IsExcludedPath(const std::string& file);
    bool ScanFile(const std::string& file, const FolderEntry& entry, TFileDates& dates);
    void StampFolderItself(const std::string& folder, TFileDates& dates);
    // Each returns true when it stamped (or tried to stamp) the file, so its times must be read again.
    bool StampExifDate(const std::string& file);
    bool StampDateFromFileName(const std::string& file);
    bool StampArchive(const std::string& file);
    TDateTime Local(FileTime ft) const;

    FileSystem& _fs;
    const TimeZone& _zone;
    std::atomic<bool> _terminated{false};
    std::thread _thread;
    std::string _terminateError;
    std::unique_ptr<PathExclusion> _exclusion;
};

} // namespace quivet
