// Conversions between UTC file times and local TDateTime values, by the offset in force at the moment.
#pragma once

#include "platform/file_system.h"
#include "platform/time_zone.h"
#include "vocabulary/date_time.h"

#include <optional>

namespace quivet {

// 0 gives 0; below one millisecond is dropped.
TDateTime FileTimeToLocalDateTime(FileTime ft, const TimeZone& zone);
// Rounded to the millisecond; a date a file time cannot hold gives 0.
FileTime LocalDateTimeToFileTime(TDateTime t, const TimeZone& zone);
// The current offset added to a date, on its millisecond form.
TDateTime UtcToLocalDateTime(TDateTime utc, const TimeZone& zone);

// The listing's last-write time at the 2-second resolution of the DOS date form, in local time;
// nullopt outside the DOS range (1980 to 2107).
std::optional<TDateTime> ListingTwoSecondTime(FileTime lastWrite, const TimeZone& zone);

} // namespace quivet
