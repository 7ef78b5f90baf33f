// Shared set-up for engine tests: dates, file times and an engine on an in-memory tree.
#pragma once

#include "engine/quivet.h"
#include "memory_file_system.h"
#include "vocabulary/file_time_conversion.h"

#include <vector>

namespace quivet::test {

inline const FixedTimeZone kTestZone(9 * 3600);

inline TDateTime Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return EncodeDateTime({y, mo, d, h, mi, s, ms}).value();
}

inline FileTime Ft(TDateTime t) {
    return LocalDateTimeToFileTime(t, kTestZone);
}
inline TDateTime Local(FileTime ft) {
    return FileTimeToLocalDateTime(ft, kTestZone);
}
inline ItemTimes Times(TDateTime creation, TDateTime access, TDateTime write) {
    return {Ft(creation), Ft(access), Ft(write)};
}
// A file or folder whose three times are all `t`.
inline ItemTimes At(TDateTime t) {
    return Times(t, t, t);
}

// An engine over a memory tree that collects its reports.
struct EngineOnMemory {
    MemoryFileSystem fs;
    TQuivet engine{fs, kTestZone};
    std::vector<TTimeStampedEventArgs> reports;

    EngineOnMemory() {
        engine.OnTimeStamped = [this](TQuivet&, const TTimeStampedEventArgs& args) { reports.push_back(args); };
        SetModes(1, -1);
    }

    // Last-write and creation modes as the window sets them.
    void SetModes(int koshin, int sakuse) {
        engine.KoshinDt = koshin;
        engine.SakuseDt = sakuse;
        engine.QuivetOption.StampOldUpdate = koshin == -1;
        engine.QuivetOption.StampNewCreate = sakuse == 1;
        engine.QuivetOption.StampOldCreate = sakuse == -1;
    }

    const TTimeStampedEventArgs* ReportFor(const std::string& path) const {
        for (const auto& r : reports) {
            if (r.PathName == path) {
                return &r;
            }
        }
        return nullptr;
    }
};

} // namespace quivet::test
