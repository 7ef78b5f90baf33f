// The run driver: the worker thread, the list of folders and the walk towards the root.
#include "engine/quivet.h"

#include "vocabulary/file_time_conversion.h"
#include "vocabulary/path_arithmetic.h"
#include "vocabulary/text_lines.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace quivet {

TQuivet::TQuivet(FileSystem& fs, const TimeZone& zone) : _fs(fs), _zone(zone) {}

TQuivet::~TQuivet() {
    if (_thread.joinable()) {
        // The owner may free the engine from its own end notification.
        if (_thread.get_id() == std::this_thread::get_id()) {
            _thread.detach();
        } else {
            _thread.join();
        }
    }
}

void TQuivet::Start() {
    _thread = std::thread([this] { RunAndNotify(); });
}

void TQuivet::WaitFor() {
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id()) {
        _thread.join();
    }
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

// The locks of one run: each chosen folder exclusively, the folders above it shared, so runs over trees that
// overlap exclude each other while runs over separate trees go on side by side.
class TQuivet::TreeLocks {
public:
    void Hold(std::unique_ptr<FolderLock> lock) { _locks.push_back(std::move(lock)); }

private:
    std::vector<std::unique_ptr<FolderLock>> _locks;
};

std::unique_ptr<TQuivet::TreeLocks> TQuivet::LockTrees(const std::vector<std::string>& folders) {
    // A trial run writes nothing, so it never makes a real run wait.
    if (QuivetOption.SimulationMode != 0) {
        return std::make_unique<TreeLocks>();
    }
    while (!Terminated()) {
        auto locks = std::make_unique<TreeLocks>();
        std::string busy;
        for (const std::string& line : folders) {
            std::string path = WithoutTrailingSeparator(line);
            auto folder = _fs.OpenFolder(path.empty() ? "/" : path);
            for (LockMode mode = LockMode::Exclusive; folder && busy.empty(); mode = LockMode::Shared) {
                auto lock = folder->TryLock(mode);
                if (!lock) {
                    busy = path;
                }
                locks->Hold(std::move(lock));
                folder = folder->OpenParent();
                path = ParentOfPath(path);
            }
        }
        if (busy.empty()) {
            return locks;
        }
        // Every lock is let go before waiting, so two runs waiting for each other cannot deadlock.
        locks.reset();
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
            ReportUnreadable(path, nullptr, "cannot read folder: " + failure);
            continue;
        }
        const TFileDates dates = ScanFolder(*folder, path).value_or(TFileDates{});
        if (Terminated()) {
            return;
        }
        if (QuivetOption.UpdateToRoot) {
            WalkTowardsRoot(*folder, path, dates);
        }
        _trialTimes.clear();
    }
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
        ReportContentStamp(path, result, found.dtmDateTime, found.dtmOldestDate);
    }
    return found;
}

} // namespace quivet
