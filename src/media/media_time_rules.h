// How each kind of stored date becomes the machine's local date. A wall-clock text (EXIF, AVI) is taken as it
// is; a text with its own UTC offset is an instant; a count of seconds from a UTC epoch is an instant. Instants
// are turned into local time by the offset in force now, as file times are.
#pragma once

#include "platform/time_zone.h"
#include "vocabulary/date_time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quivet {

// The `count` decimal digits at `at` as a number; false when the text is shorter or holds another character.
bool ReadDecimalDigits(std::string_view text, std::size_t at, std::size_t count, int& value);

// "YYYY:MM:DD HH:MM:SS" as written, the local wall-clock date of the camera; 0 when it is no date.
TDateTime ExifWallClockDate(const std::string& text);

// "+HH:MM", "-HH:MM", "+HHMM", "+HH" or "Z" (blanks and zero bytes around it allowed) as seconds east of UTC;
// nullopt for anything else, and for offsets beyond 18 hours.
std::optional<std::int64_t> ParseUtcOffset(std::string_view text);

// A wall-clock date written at `offsetSeconds` east of UTC, as the machine's local date.
TDateTime OffsetDateToLocal(TDateTime wallClock, std::int64_t offsetSeconds, const TimeZone& zone);

// An EXIF date text with the text of its offset tag (empty when the file has none): with a readable offset the
// date is an instant, without one it is the camera's wall-clock time.
TDateTime ExifDateToLocal(const std::string& date, const std::string& offset, const TimeZone& zone);

// An ISO 8601 date "YYYY-MM-DDTHH:MM:SS", optionally with a fraction of a second and an offset (Apple's
// creation date key): an instant when it has an offset, the local wall-clock date when it has none.
TDateTime IsoDateToLocal(std::string_view text, const TimeZone& zone);

// A count of seconds (and nanoseconds) since 1970-01-01 00:00 UTC as the machine's local date; 0 outside the
// years 1601 to 9999.
TDateTime UnixTimeToLocal(std::int64_t seconds, std::int64_t nanoseconds, const TimeZone& zone);

// Seconds from 1904-01-01 00:00 UTC (QuickTime and ISO movie headers) and from 2001-01-01 00:00 UTC (Matroska)
// to 1970-01-01.
constexpr std::int64_t kSeconds1904To1970 = 2082844800;
constexpr std::int64_t kSeconds1970To2001 = 978307200;

} // namespace quivet
