// The stamping step: decide which times of one item change, write only what differs, read it back.
#include "engine/quivet.h"
#include "vocabulary/file_time_conversion.h"

#include <optional>

namespace quivet {

// What a trial run "wrote": kept for the run by path, so the read-back of this call and the later reads of
// the scan (the file's own time, the folder above on the walk towards the root) see what a real run would.
class TQuivet::TrialMemory {
public:
    TrialMemory(TQuivet& engine, ItemHandle& item, const std::string& path, const std::optional<ItemTimes>& listed)
        : _engine(engine), _item(item), _path(path), _listed(listed), _mode(engine.QuivetOption.SimulationMode) {}

    StampFailure StoreTimes(const FileTime* creation, const FileTime* access, const FileTime* lastWrite) {
        if (StampFailure fits = _engine.CheckTimesFit(_item, creation, lastWrite); !fits.empty()) {
            return fits;
        }
        if (_mode == 0) {
            if (StampFailure noted = _engine.JournalWrite(_item, _path, _old, creation, access, lastWrite);
                !noted.empty()) {
                return noted;
            }
            _written = true;
            IoResult set = _item.SetTimes(creation, access, lastWrite);
            if (set.Ok()) {
                return {};
            }
            if (_engine.Journal) {
                std::lock_guard lock(_engine._journalMutex);
                _engine.Journal->RecordedWriteFailed();
            }
            return {FailureKind::TimesNotSet, set.failure};
        }
        if (_mode == 1) {
            // A trial predicts the refusals it can know without writing.
            if (IoResult writable = _item.CheckWritable(); !writable.Ok()) {
                return {FailureKind::TimesNotSet, writable.failure};
            }
            ItemTimes times = _fetched;
            Remember(times.creation, creation);
            Remember(times.lastAccess, access);
            Remember(times.lastWrite, lastWrite);
            _engine._trialTimes[_path] = times;
        }
        return {};
    }

    // A trial that "wrote" nothing reads the times it was given, as listed: they are still the item's.
    ItemTimes FetchTimes() const { return _engine.ReadTimes(_item, _path, _listed).value_or(ItemTimes{}); }

    // The times before the write, read once: a journalled real run reads them exactly, for the engine and the
    // journal alike; a trial keeps them to note what it "wrote" over them.
    ItemTimes FetchOldTimes() {
        if (_mode == 0 && _engine.Journal) {
            _old = _item.GetExactTimes();
            return _old ? ItemTimesFromExact(*_old) : ItemTimes{};
        }
        _fetched = FetchTimes();
        return _fetched;
    }
    bool Written() const { return _written; }

private:
    static void Remember(FileTime& slot, const FileTime* value) {
        if (value) {
            slot = *value;
        }
    }

    TQuivet& _engine;
    ItemHandle& _item;
    const std::string& _path;
    const std::optional<ItemTimes>& _listed;
    std::uint32_t _mode;
    std::optional<ExactTimes> _old;
    ItemTimes _fetched;
    bool _written = false;
};

// The journal is written before the item: an item is never changed without its old times noted first.
StampFailure TQuivet::JournalWrite(ItemHandle& item, const std::string& path, std::optional<ExactTimes> old,
                                   const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite) {
    if (!Journal) {
        return {};
    }
    if (!old) {
        old = item.GetExactTimes();
    }
    if (!old) {
        return {FailureKind::JournalTimesNotRead, {}};
    }
    std::lock_guard lock(_journalMutex);
    if (_journalFailed.load()) {
        return {FailureKind::JournalNotWritten, {}};
    }
    const IoResult noted = Journal->Record(path, item.IsFolder(), *old, creation, lastAccess, lastWrite);
    if (noted.Ok()) {
        return {};
    }
    // Without a journal the run cannot be undone: it ends here rather than write on unrecorded.
    _journalFailed.store(true);
    _terminateError = "the undo journal cannot be written: " + noted.failure;
    Terminate();
    return {FailureKind::JournalNotWritten, noted.failure};
}

// A time outside what the item's file system can hold is never written: the system would clamp it silently.
StampFailure TQuivet::CheckTimesFit(ItemHandle& item, const FileTime* creation, const FileTime* lastWrite) const {
    const TimeRange range = item.HoldableTimes();
    for (const FileTime* time : {creation, lastWrite}) {
        if (time && !range.Holds(*time)) {
            return {FailureKind::DateNotHeld, FormatDateTimeText(Local(*time))};
        }
    }
    return {};
}

StampModes TQuivet::Modes() const {
    return {KoshinDt,
            SakuseDt,
            QuivetOption.StampOldUpdate,
            QuivetOption.StampNewCreate,
            QuivetOption.StampOldCreate,
            StampUpdateTime,
            StampCreateTime};
}

TStampResult TQuivet::SetTimeStamp(const std::string& path, TDateTime newest, TDateTime oldest) {
    auto item = _fs.Open(path, OpenAccess::ReadWrite);
    if (!item) {
        item = _fs.Open(path, OpenAccess::Read);
    }
    return StampItem(item.get(), "cannot be opened", path, newest, oldest);
}

TStampResult TQuivet::StampEntry(FolderHandle& folder, const std::string& name, const std::string& path,
                                 TDateTime newest, TDateTime oldest) {
    std::string failure;
    auto item = OpenForTimes(folder, name, &failure);
    return StampItem(item.get(), failure, path, newest, oldest);
}

TStampResult TQuivet::StampItem(ItemHandle* item, const std::string& failure, const std::string& path, TDateTime newest,
                                TDateTime oldest, const std::optional<ItemTimes>& listed) {
    TStampResult result;
    if (!item) {
        const FileTime dateZero = LocalDateTimeToFileTime(0, _zone);
        result.OldCreationTime = result.OldAccessTime = result.OldWriteTime = dateZero;
        result.Failure = {FailureKind::TimesNotSet, failure};
        return result;
    }
    result.IsFolder = item->IsFolder();
    TrialMemory trial(*this, *item, path, listed);
    const ItemTimes old = trial.FetchOldTimes();
    result.OldCreationTime = old.creation;
    result.OldAccessTime = old.lastAccess;
    result.OldWriteTime = old.lastWrite;

    const FileTime ftNewest = LocalDateTimeToFileTime(newest, _zone);
    const bool isFile = !item->IsFolder();
    // Where creation times cannot be written, the item's creation time always counts as already right
    // and none is ever passed to the write.
    const bool creationSettable = _fs.CanSetCreationTime();
    const auto creationEqual = [&](FileTime target) { return !creationSettable || target == old.creation; };
    const bool accessBump = creationSettable && IsLater(newest, Local(old.lastAccess));

    const StampPlan plan = PlanStamp(Modes(), isFile, newest, oldest);
    result.Plan = plan;
    const auto fileTime = [this](const std::optional<TDateTime>& local) -> std::optional<FileTime> {
        return local ? std::optional(LocalDateTimeToFileTime(*local, _zone)) : std::nullopt;
    };
    const std::optional<FileTime> lastWrite = fileTime(plan.lastWrite);
    const std::optional<FileTime> creation = fileTime(plan.creation);

    bool stamped = false;
    const auto write = [&](std::optional<FileTime> c, std::optional<FileTime> a, std::optional<FileTime> w) {
        if (!creationSettable) {
            c.reset();
        }
        result.Failure = trial.StoreTimes(c ? &*c : nullptr, a ? &*a : nullptr, w ? &*w : nullptr);
        stamped = result.Failure.empty();
    };
    if (plan.writesNothing) {
        stamped = false;
    } else if (plan.raisesAccess && accessBump) {
        write(creation, ftNewest, lastWrite);
    } else if ((!creation || creationEqual(*creation)) && (!lastWrite || *lastWrite == old.lastWrite)) {
        stamped = true; // already right: nothing to write
    } else {
        write(creation, std::nullopt, lastWrite);
    }

    if (stamped && plan.check != StampPlan::Check::None) {
        const bool checksLastWrite = plan.check == StampPlan::Check::LastWrite;
        const TDateTime target = checksLastWrite ? *plan.lastWrite : *plan.creation;
        const ItemTimes now = trial.FetchTimes();
        const TDateTime readBack = Local(checksLastWrite ? now.lastWrite : now.creation);
        // Coarse file systems (FAT keeps 2 seconds) still count as stamped within 1999 ms.
        if (SecondsBetween(readBack, target) >= 2) {
            stamped = false;
            result.Failure.kind =
                !checksLastWrite && !creationSettable ? FailureKind::CreationNotSettable : FailureKind::OtherTimeStored;
            if (trial.Written()) {
                result.WrittenButDiffers = true;
                result.NowCreationTime = now.creation;
                result.NowWriteTime = now.lastWrite;
            }
        }
    }
    result.Stamped = stamped;
    return result;
}

} // namespace quivet
