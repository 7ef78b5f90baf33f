// What every media fuzz target demands of a reading: no dates, or two real dates; and every field's date, when
// it has one, a real date.
#pragma once

#include "media/media_dates.h"

namespace quivet::fuzz {

inline bool IsRealDate(TDateTime t) {
    // 0001-01-01 to 9999-12-31 23:59:59.999: an EXIF wall-clock text may name any year (the engine then refuses
    // what no file time can hold).
    return t >= -693593.0 && t < 2958466.0;
}

inline void CheckMediaReading(ByteOpener& fs, const std::string& path, const TimeZone& zone) {
    const MediaDateFields fields = InspectMediaDates(fs, path, zone);
    for (const MediaDateField& field : fields) {
        if (field.local != 0 && !IsRealDate(field.local)) {
            __builtin_trap();
        }
    }
    const TExifDates dates = ReadMediaDates(fs, path, zone);
    const bool none = dates.CaptureDate == 0 && dates.ImageDate == 0;
    if (!none && (!IsRealDate(dates.CaptureDate) || !IsRealDate(dates.ImageDate) || dates.CaptureDate == 0 ||
                  dates.ImageDate == 0)) {
        __builtin_trap();
    }
}

} // namespace quivet::fuzz
