/*
 * Undoes a run from its journal. UndoRun walks the entries newest first and hands each to one
 * Undoer, which reaches the item without following links, reads its times, and decides whether to
 * keep it, restore it, or count it as already restored. In a trial the Undoer writes nothing and
 * remembers the times it would have set, keyed by path, so that later entries for the same item
 * see them. UndoReport then turns each outcome into a results row with local times.
 */
#include "journal/journal_undo.h"

#include "journal/link_free_walker.h"

#include "vocabulary/file_time_conversion.h"

#include <unordered_map>

namespace quivet {
namespace {

// Whether the item still has every time the run wrote, to the file system's last unit.
bool StillAsWritten(const JournalEntry& entry, const ExactTimes& now) {
    // Only the times the run wrote are compared. A creation time is compared as optionals, so an
    // item that now has no creation time fails the check when the run wrote one.
    return (!entry.newWrite || *entry.newWrite == now.lastWrite) &&
           (!entry.newAccess || *entry.newAccess == now.lastAccess) &&
           (!entry.newCreation || entry.newCreation == now.creation);
}

bool SameTimes(const ExactTimes& a, const ExactTimes& b) {
    return a.lastWrite == b.lastWrite && a.lastAccess == b.lastAccess && a.creation == b.creation;
}

// The times the item has after its old ones are put back.
ExactTimes RestoredTimes(const JournalEntry& entry, ExactTimes now) {
    if (entry.newWrite) {
        now.lastWrite = entry.old.lastWrite;
    }
    if (entry.newAccess) {
        now.lastAccess = entry.old.lastAccess;
    }
    // The creation time is put back only when the journal holds an old one; otherwise the current
    // value stays.
    if (entry.newCreation && entry.old.creation) {
        now.creation = entry.old.creation;
    }
    return now;
}

class Undoer {
public:
    Undoer(FileSystem& fs, bool trial) : _walker(fs), _trial(trial) {}

    UndoItem Undo(const JournalEntry& entry) {
        UndoItem item;
        item.entry = &entry;
        // An item reached through a symbolic link is kept, not failed: undo declines it on
        // purpose.
        LinkFreeWalker::Reached reached = _walker.Open(entry.path);
        if (reached.throughLink) {
            return Keep(item, {FailureKind::PathThroughLink, {}});
        }
        if (!reached.item) {
            return Fail(item, {FailureKind::NotOpened, reached.failure});
        }
        ItemHandle* handle = reached.item.get();
        // In a trial, times set for the same path by an earlier entry stand in for what is on
        // disk.
        item.now = CurrentTimes(entry.path, *handle);
        if (!item.now) {
            return Fail(item, {FailureKind::TimesNotRead, {}});
        }
        // An item whose kind changed since the run is kept; its old times are never applied to
        // something else.
        if (handle->IsFolder() != entry.isFolder) {
            return Keep(item, {entry.isFolder ? FailureKind::NoLongerFolder : FailureKind::NoLongerFile, {}});
        }
        const ExactTimes restored = RestoredTimes(entry, *item.now);
        // Already as before the run: undone once, or a run cut off between the journal's line and the write.
        if (SameTimes(restored, *item.now)) {
            item.outcome = UndoOutcome::Restored;
            return item;
        }
        // This comes after the already-restored check, so an item already back at its old times
        // counts as restored, not as changed.
        if (!StillAsWritten(entry, *item.now)) {
            return Keep(item, {FailureKind::ChangedAfterRun, {}});
        }
        if (_trial) {
            // Remembered so that an older entry for the same path is checked against these times,
            // as a real undo would see them on disk.
            _trialTimes[entry.path] = restored;
            item.outcome = UndoOutcome::Restored;
            return item;
        }
        const bool creation = entry.newCreation && entry.old.creation;
        // A null pointer leaves that time alone, so only the times the run wrote are put back.
        const IoResult written = handle->SetExactTimes(creation ? &*entry.old.creation : nullptr,
                                                       entry.newAccess ? &entry.old.lastAccess : nullptr,
                                                       entry.newWrite ? &entry.old.lastWrite : nullptr);
        if (!written.Ok()) {
            return Fail(item, {FailureKind::TimesNotSet, written.failure});
        }
        const std::optional<ExactTimes> after = handle->GetExactTimes();
        // Only the last write time is read back and compared. A file system that keeps a different
        // value than the one set fails the item, even though the set call succeeded.
        if (!after || !(after->lastWrite == restored.lastWrite)) {
            return Fail(item, {FailureKind::OtherTimeStored, {}});
        }
        item.outcome = UndoOutcome::Restored;
        return item;
    }

private:
    std::optional<ExactTimes> CurrentTimes(const std::string& path, ItemHandle& handle) const {
        if (const auto it = _trialTimes.find(path); it != _trialTimes.end()) {
            return it->second;
        }
        return handle.GetExactTimes();
    }

    static UndoItem Fail(UndoItem& item, StampFailure failure) {
        item.outcome = UndoOutcome::Failed;
        item.failure = std::move(failure);
        return item;
    }

    static UndoItem Keep(UndoItem& item, StampFailure failure) {
        item.outcome = UndoOutcome::Kept;
        item.failure = std::move(failure);
        return item;
    }

    LinkFreeWalker _walker;
    bool _trial;
    // What a trial "restored", so an item written twice by the run is judged as a real undo would judge it.
    std::unordered_map<std::string, ExactTimes> _trialTimes;
};

} // namespace

UndoCounts UndoRun(FileSystem& fs, const UndoJournal& journal, bool trial,
                   const std::function<void(const UndoItem&)>& report, const std::atomic<bool>* stop) {
    UndoCounts counts;
    Undoer undoer(fs, trial);
    // Newest first, so an item written at entries 3 and 7 first gets the times it had before entry
    // 7's write, then entry 3's old times, which are the ones from before the run.
    for (auto entry = journal.entries.rbegin(); entry != journal.entries.rend(); ++entry) {
        // The stop flag is checked only between entries. The entry in progress finishes, and later
        // entries are neither undone nor reported.
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            break;
        }
        const UndoItem item = undoer.Undo(*entry);
        // Any outcome other than Restored or Kept is counted as failed.
        ++(item.outcome == UndoOutcome::Restored ? counts.restored
           : item.outcome == UndoOutcome::Kept   ? counts.kept
                                                 : counts.failed);
        report(item);
    }
    return counts;
}

TTimeStampedEventArgs UndoReport(const UndoItem& item, const TimeZone& zone) {
    const auto local = [&zone](const ExactTime& time) {
        return FileTimeToLocalDateTime(FileTimeFromExact(time), zone);
    };
    // A missing creation time is shown as 0.0.
    const auto localCreation = [&](const std::optional<ExactTime>& time) { return time ? local(*time) : 0.0; };
    TTimeStampedEventArgs args;
    args.PathName = item.entry->path;
    args.IsFolder = item.entry->isFolder;
    args.Stamped = item.outcome == UndoOutcome::Restored;
    args.Failure = item.failure;
    // Without read times (not opened, times unreadable, or reached through a link), all four
    // stamps keep their defaults.
    if (item.now) {
        // For a restored item the new times are worked out from the journal rather than read back,
        // so a trial shows the times the undo would set.
        const ExactTimes after = args.Stamped ? RestoredTimes(*item.entry, *item.now) : *item.now;
        args.TimeStampOld = local(item.now->lastWrite);
        args.CreateStampOld = localCreation(item.now->creation);
        args.TimeStamp = local(after.lastWrite);
        args.CreateStamp = localCreation(after.creation);
    }
    return args;
}

} // namespace quivet
