/*
 * Moves between UTC file times, counted in 100-nanosecond ticks from 1601-01-01, and local
 * TDateTime values by adding or subtracting the zone's CurrentOffsetSeconds. The same offset
 * applies whatever date is converted. Values that either side cannot hold become 0 or nullopt.
 */
#include "vocabulary/file_time_conversion.h"

#include <cstdlib>

namespace quivet {
namespace {

constexpr std::int64_t kTicksPerMillisecond = 10000;
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicksPerDay = kMillisecondsPerDay * kTicksPerMillisecond;
// Days from 1601-01-01 to 1899-12-30.
constexpr std::int64_t kDays1601To1899 = 109205;

// The file time shifted into local time, as a signed count (it may leave the unsigned range at the edges).
std::int64_t LocalTicks(FileTime ft, const TimeZone& zone) {
    return static_cast<std::int64_t>(ft) + zone.CurrentOffsetSeconds() * kTicksPerSecond;
}

} // namespace

TDateTime FileTimeToLocalDateTime(FileTime ft, const TimeZone& zone) {
    if (ft == 0) {
        return 0;
    }
    const std::int64_t local = LocalTicks(ft, zone);
    // Floor division: a negative local count gives the previous day and a positive rest, so -1
    // tick gives days -1 and rest kTicksPerDay - 1.
    std::int64_t days = local / kTicksPerDay;
    std::int64_t rest = local % kTicksPerDay;
    if (rest < 0) {
        rest += kTicksPerDay;
        --days;
    }
    return EncodeDayAndMilliseconds(days - kDays1601To1899, rest / kTicksPerMillisecond);
}

FileTime LocalDateTimeToFileTime(TDateTime t, const TimeZone& zone) {
    const std::int64_t ms = MillisecondForm(t);
    const std::int64_t day = ms / kMillisecondsPerDay + kDays1601To1899;
    const std::int64_t msOfDay = std::llabs(ms % kMillisecondsPerDay);
    // A file time cannot go before 1601-01-01, so this returns 0, as it also does when the offset
    // pushes utc below zero.
    if (day < 0) {
        return 0;
    }
    const std::int64_t local = day * kTicksPerDay + msOfDay * kTicksPerMillisecond;
    const std::int64_t utc = local - zone.CurrentOffsetSeconds() * kTicksPerSecond;
    return utc < 0 ? 0 : static_cast<FileTime>(utc);
}

TDateTime UtcToLocalDateTime(TDateTime utc, const TimeZone& zone) {
    const std::int64_t ms = MillisecondForm(utc) + zone.CurrentOffsetSeconds() * 1000;
    const std::int64_t day = ms / kMillisecondsPerDay;
    return EncodeDayAndMilliseconds(day, std::llabs(ms % kMillisecondsPerDay));
}

std::optional<TDateTime> ListingTwoSecondTime(FileTime lastWrite, const TimeZone& zone) {
    const TDateTime local = FileTimeToLocalDateTime(lastWrite, zone);
    if (lastWrite == 0) {
        return std::nullopt;
    }
    DateTimeFields f = DecodeDateTime(local);
    if (f.year < 1980 || f.year > 2107) {
        return std::nullopt;
    }
    // Seconds are rounded down to an even number, as the DOS form needs: 13 becomes 12.
    f.second -= f.second % 2;
    f.millisecond = 0;
    return EncodeDateTime(f);
}

} // namespace quivet
