// The run driver: the worker thread, the list of folders and the walk towards the root.
#include "engine/quivet.h"

#include "engine/folder_write_queue.h"
#include "engine/tree_locks.h"

#include "vocabulary/file_time_conversion.h"
#include "vocabulary/path_arithmetic.h"
#include "vocabulary/text_lines.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace quivet {

TQuivetOption TQuivet::UnconfiguredOption() {
    TQuivetOption option;
    option.IgnoreSpecialFile = false;
    option.StampNewUpdate = false;
    option.StampOldCreate = false;
    return option;
}

TQuivet::TQuivet(FileSystem& fs, const TimeZone& zone) : _fs(fs), _zone(zone) {}

TQuivet::~TQuivet() {
    // The owner may free the engine from its own end notification.
    _thread.Finish();
}

void TQuivet::Start() {
    _thread.Start([this] { RunAndNotify(); });
}

void TQuivet::WaitFor() {
    _thread.WaitFor();
}

void TQuivet::RunAndNotify() {
    try {
        Execute();
    } catch (const std::exception& error) {
        _terminateError = error.what();
    } catch (...) {
        _terminateError = "unknown error";
    }
    if (OnTerminate) {
        OnTerminate(*this);
    }
}

std::unique_ptr<TreeLocks> TQuivet::LockTrees(const std::vector<std::string>& folders) {
    // A trial run writes nothing, so it never makes a real run wait.
    if (QuivetOption.SimulationMode != 0) {
        return std::make_unique<TreeLocks>(_fs, std::vector<std::string>{});
    }
    auto locks = std::make_unique<TreeLocks>(_fs, folders);
    while (!Terminated()) {
        const std::string busy = locks->TryTake();
        if (busy.empty()) {
            return locks;
        }
        if (!OnTreeBusy || !OnTreeBusy(busy)) {
            _treeBusy = true;
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return nullptr;
}

// Now plus the guard's tolerance, in local time; 0 when the guard is off.
TDateTime TQuivet::FutureLimit() const {
    if (!QuivetOption.IgnoreFutureDates) {
        return 0;
    }
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto units =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(sinceEpoch);
    const FileTime now = static_cast<FileTime>(units.count()) + 116444736000000000ULL;
    return Local(now) + std::clamp(QuivetOption.FutureDateDays, kMinFutureDays, kMaxFutureDays);
}

void TQuivet::Execute() {
    _futureLimit = FutureLimit();
    const std::vector<std::string> lines = SplitLines(PathName);
    // A later line may read again what an earlier one wrote (a folder listed inside another, a parent the walk
    // towards the root stamped), so a trial of several lines remembers its writes to the end.
    _trialTimesKeptToEnd = lines.size() > 1;
    _trialTimes.clear();
    _journalFailed.store(false);
    FindJournalFolder();
    const auto locks = LockTrees(lines);
    if (!locks) {
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CurrentFolderIndex = static_cast<int>(i);
        const std::string trimmed = WithoutTrailingSeparator(lines[i]);
        const std::string path = trimmed.empty() ? std::string(1, '/') : trimmed;
        std::string failure;
        auto folder = OpenTopFolder(path, &failure);
        if (!folder) {
            ReportUnreadable(path, nullptr, failure);
            continue;
        }
        if (Journal && QuivetOption.SimulationMode == 0) {
            Journal->BeginTree(path, folder->RealPath().value_or(path));
        }
        const TFileDates dates = ScanTopFolder(*folder, path);
        if (Terminated()) {
            return;
        }
        if (QuivetOption.UpdateToRoot) {
            WalkTowardsRoot(*folder, path, dates);
        }
    }
    _trialTimes.clear();
}

// A real run on a share writes folders ahead as their sub-folders are done; the walk towards the root and the
// next chosen folder come after every write of this one.
TFileDates TQuivet::ScanTopFolder(FolderHandle& folder, const std::string& path) {
    const unsigned jobs = QuivetOption.SimulationMode == 0 ? TreeJobs(folder) : 1;
    if (jobs < 2) {
        return ScanFolder(folder, path).value_or(TFileDates{});
    }
    struct Closing {
        std::unique_ptr<FolderWriteQueue>& writes;
        ~Closing() { writes.reset(); }
    } closing{_writes};
    _writes = std::make_unique<FolderWriteQueue>(jobs, kWritesAhead);
    const TFileDates dates = ScanFolder(folder, path).value_or(TFileDates{});
    _writes->Finish();
    return dates;
}

void TQuivet::FindJournalFolder() {
    _journalFolder.reset();
    const std::string folder = Journal ? WithoutTrailingSeparator(Journal->FolderWrittenInto()) : std::string();
    if (folder.empty()) {
        return;
    }
    const auto handle = _fs.OpenFolder(folder);
    _journalFolder = JournalFolder{folder, NameOfPath(folder), handle ? handle->Identity() : std::nullopt};
}

// Known by its name first, so other folders cost nothing; then by identity, whatever path led to it.
bool TQuivet::IsJournalFolder(FolderHandle& parent, const std::string& name, const std::string& path,
                              FolderHandle* folder) {
    if (!_journalFolder || name != _journalFolder->name) {
        return false;
    }
    if (!_journalFolder->identity) {
        return path == _journalFolder->path;
    }
    std::unique_ptr<FolderHandle> opened;
    if (!folder) {
        opened = parent.OpenFolder(name);
        folder = opened.get();
    }
    return folder && folder->Identity() == _journalFolder->identity;
}

// Up by ".." from the chosen folder, never by a path; the top of the volume is never stamped.
void TQuivet::WalkTowardsRoot(FolderHandle& folder, const std::string& path, const TFileDates& dates) {
    std::unique_ptr<FolderHandle> parent = folder.OpenParent();
    for (std::string dir = ParentOfPath(path); parent && !parent->IsVolumeTop(); dir = ParentOfPath(dir)) {
        // Exact comparison: the walk goes on only through ancestors whose newest entry is this very date.
        if (UpdateParentFolder(*parent, WithoutTrailingSeparator(dir), dates).dtmDateTime != dates.dtmDateTime) {
            break;
        }
        parent = parent->OpenParent();
    }
}

TFileDates TQuivet::UpdateParentFolder(FolderHandle& folder, const std::string& path, const TFileDates& scanned) {
    TFileDates found;
    if (auto listing = folder.List()) {
        FolderEntry entry;
        while (listing->Next(entry)) {
            if (IsSpecialEntry(entry) || (entry.kind != EntryKind::File && entry.kind != EntryKind::Folder)) {
                continue;
            }
            const std::string child = ChildPath(path, entry.name);
            if (entry.kind == EntryKind::Folder) {
                if (IsJournalFolder(folder, entry.name, child)) {
                    continue;
                }
                if (const auto times = ReadEntryTimes(folder, entry.name, child)) {
                    Raise(found, Local(times->lastWrite));
                    LowerByCreation(found, times->creation);
                }
            } else if (const auto t = FileOwnTime(folder, entry, child); t && !IsFutureDate(*t)) {
                Raise(found, *t);
                Lower(found, *t);
            }
        }
    }
    if (found.dtmDateTime != 0 && found.dtmDateTime == scanned.dtmDateTime) {
        std::string failure;
        auto item = folder.OpenSelf(&failure);
        const TStampResult result = StampItem(item.get(), failure, path, found.dtmDateTime, found.dtmOldestDate);
        ReportStamp(path, result);
    }
    return found;
}

} // namespace quivet
