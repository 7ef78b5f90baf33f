// The stamping step: decide which times of one item change, write only what differs, read it back.
#include "engine/file_time_conversion.h"
#include "engine/quivet.h"

#include <optional>

namespace quivet {

// What a trial run "wrote", so the read-back of the same call sees it. Lives for one call only.
class TQuivet::TrialMemory {
public:
    TrialMemory(ItemHandle& item, std::uint32_t simulationMode) : _item(item), _mode(simulationMode) {}

    bool StoreTimes(const FileTime* creation, const FileTime* access, const FileTime* lastWrite) {
        if (_mode == 0) {
            return _item.SetTimes(creation, access, lastWrite);
        }
        if (_mode == 1) {
            _active = true;
            Remember(_creation, creation);
            Remember(_access, access);
            Remember(_lastWrite, lastWrite);
        }
        return true;
    }

    ItemTimes FetchTimes() {
        if (_active) {
            return {_creation, _access, _lastWrite};
        }
        return _item.GetTimes().value_or(ItemTimes{});
    }

private:
    static void Remember(FileTime& slot, const FileTime* value) {
        if (value) {
            slot = *value;
        }
    }

    ItemHandle& _item;
    std::uint32_t _mode;
    bool _active = false;
    FileTime _creation = 0;
    FileTime _access = 0;
    FileTime _lastWrite = 0;
};

namespace {

enum class ReadBack { None, LastWrite, Creation };

} // namespace

TStampResult TQuivet::SetTimeStamp(const std::string& path, TDateTime newest, TDateTime oldest) {
    TStampResult result;
    auto item = OpenForTimes(path);
    if (!item) {
        const FileTime dateZero = LocalDateTimeToFileTime(0, _zone);
        result.OldCreationTime = result.OldAccessTime = result.OldWriteTime = dateZero;
        return result;
    }
    TrialMemory trial(*item, QuivetOption.SimulationMode);
    const ItemTimes old = trial.FetchTimes();
    result.OldCreationTime = old.creation;
    result.OldAccessTime = old.lastAccess;
    result.OldWriteTime = old.lastWrite;

    const FileTime ftNewest = LocalDateTimeToFileTime(newest, _zone);
    const FileTime ftOldest = LocalDateTimeToFileTime(oldest, _zone);
    const bool isFile = !item->IsFolder();
    // Where creation times cannot be written, the item's creation time always counts as already right
    // and none is ever passed to the write.
    const bool creationSettable = _fs.CanSetCreationTime();
    const auto creationEqual = [&](FileTime target) { return !creationSettable || target == old.creation; };
    const bool accessBump = creationSettable && IsLater(newest, Local(old.lastAccess));

    bool stamped = false;
    const auto keep = [&] { stamped = true; };
    const auto write = [&](std::optional<FileTime> c, std::optional<FileTime> a, std::optional<FileTime> w) {
        if (!creationSettable) {
            c.reset();
        }
        stamped = trial.StoreTimes(c ? &*c : nullptr, a ? &*a : nullptr, w ? &*w : nullptr);
    };
    const auto none = std::nullopt;
    const int k = KoshinDt;
    const int s = SakuseDt;

    if (k == 0 && s == 0) {
        keep();
    } else if (k == 0 && (s == -1 || s == 1)) {
        const FileTime target = s == -1 ? ftOldest : ftNewest;
        if (accessBump) {
            write(target, ftNewest, none);
        } else if (creationEqual(target)) {
            keep();
        } else {
            write(target, none, none);
        }
    } else if (k == 2) {
        const FileTime fu = LocalDateTimeToFileTime(StampUpdateTime, _zone);
        if (s == 2) {
            const FileTime fc = LocalDateTimeToFileTime(StampCreateTime, _zone);
            creationEqual(fc) && fu == old.lastWrite ? keep() : write(fc, none, fu);
        } else if (s == 0 || ((s == 1 || s == -1) && isFile)) {
            fu == old.lastWrite ? keep() : write(none, none, fu);
        } else if (s == 1 || s == -1) {
            const FileTime c = s == 1 ? ftNewest : ftOldest;
            creationEqual(c) && fu == old.lastWrite ? keep() : write(c, none, fu);
        }
    } else if (s == 2) {
        const FileTime fc = LocalDateTimeToFileTime(StampCreateTime, _zone);
        if (k == 0 || ((k == 1 || k == -1) && isFile)) {
            creationEqual(fc) ? keep() : write(fc, none, none);
        } else if (k == 1 || k == -1) {
            const FileTime w = k == 1 ? ftNewest : ftOldest;
            creationEqual(fc) && w == old.lastWrite ? keep() : write(fc, none, w);
        }
    } else {
        const FileTime w = UpdateDate ? ftOldest : ftNewest;
        if (!CreateDate && !OldestDate) {
            w == old.lastWrite ? keep() : write(none, none, w);
        } else {
            const FileTime c = OldestDate ? ftOldest : ftNewest;
            if (accessBump) {
                write(c, ftNewest, w);
            } else if (creationEqual(c) && w == old.lastWrite) {
                keep();
            } else {
                write(c, none, w);
            }
        }
    }

    if (stamped) {
        ReadBack which = ReadBack::None;
        TDateTime target = 0;
        if (k == 2) {
            which = ReadBack::LastWrite, target = StampUpdateTime;
        } else if (s == 2) {
            which = ReadBack::Creation, target = StampCreateTime;
        } else if (k == 0) {
            if (s == -1 || s == 1) {
                which = ReadBack::Creation, target = s == -1 ? oldest : newest;
            }
        } else {
            which = ReadBack::LastWrite, target = UpdateDate ? oldest : newest;
        }
        if (which != ReadBack::None) {
            const ItemTimes now = trial.FetchTimes();
            const TDateTime readBack = Local(which == ReadBack::LastWrite ? now.lastWrite : now.creation);
            // Coarse file systems (FAT keeps 2 seconds) still count as stamped within 1999 ms.
            if (SecondsBetween(readBack, target) >= 2) {
                stamped = false;
            }
        }
    }
    result.Stamped = stamped;
    return result;
}

} // namespace quivet
