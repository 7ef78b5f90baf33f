/*
 * Pins down conversions between file times and local TDateTime day counts in both directions. It
 * covers rounding to the millisecond, dates before 1899-12-30, comparison, whole-second
 * differences, the even-second listing form, and text formatting.
 */
#include "vocabulary/file_time_conversion.h"

#include <gtest/gtest.h>

namespace quivet {
namespace {

TDateTime Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return EncodeDateTime({y, mo, d, h, mi, s, ms}).value();
}

// File time of a UTC moment, with an extra number of 100 ns ticks.
FileTime Utc(int y, int mo, int d, int h, int mi, int s, int ms = 0, int ticks = 0) {
    const std::int64_t day = DayNumber(y, mo, d) + 109205;
    // Seconds are scaled to milliseconds and then to 100 ns ticks, so one second is 10 000 000
    // ticks; ticks then adds a part below a millisecond.
    return static_cast<FileTime>(((day * 86400 + h * 3600 + mi * 60 + s) * 1000LL + ms) * 10000 + ticks);
}

const FixedTimeZone kUtc(0);
const FixedTimeZone kTokyo(9 * 3600);
// A zone one hour ahead in summer (UTC+1 standard, +2 with daylight saving in force now).
const FixedTimeZone kSummerNow(2 * 3600);

// -1.25 stands for 1899-12-29 06:00: the whole part counts days back while the fraction stays the
// time of day. kSummerNow applies its present +2 h even to a January moment, so 12:00 UTC becomes
// 14:00.
TEST(TimeConversion, FileTimeToLocalDateTime) {
    struct Case {
        const char* name;
        FileTime ft;
        const TimeZone& zone;
        TDateTime expected;
    } cases[] = {
        {"zero stays missing", 0, kTokyo, 0},
        {"UTC+9", Utc(2021, 7, 1, 0, 0, 0), kTokyo, Date(2021, 7, 1, 9)},
        {"summer offset applies to a winter date", Utc(2021, 1, 15, 12, 0, 0), kSummerNow, Date(2021, 1, 15, 14)},
        {"below a millisecond is dropped", Utc(2021, 7, 1, 12, 0, 0, 0, 9), kUtc, Date(2021, 7, 1, 12)},
        {"milliseconds kept", Utc(2021, 7, 1, 12, 0, 0, 123, 4), kUtc, Date(2021, 7, 1, 12, 0, 0, 123)},
        {"before 1899-12-30", Utc(1899, 12, 29, 6, 0, 0), kUtc, -1.25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileTimeToLocalDateTime(c.ft, c.zone), c.expected) << c.name;
    }
}

TEST(TimeConversion, LocalDateTimeRoundTripsToTheMillisecond) {
    for (const TDateTime t :
         {Date(2021, 7, 1, 9), Date(1980, 1, 1), Date(2107, 12, 31, 23, 59, 58, 999), -1.25, Date(1601, 1, 2)}) {
        const FileTime ft = LocalDateTimeToFileTime(t, kTokyo);
        // Equality is checked after MillisecondForm, so differences below a millisecond do not
        // count.
        EXPECT_EQ(MillisecondForm(FileTimeToLocalDateTime(ft, kTokyo)), MillisecondForm(t)) << t;
    }
    EXPECT_EQ(LocalDateTimeToFileTime(Date(2021, 7, 1, 9), kTokyo), Utc(2021, 7, 1, 0, 0, 0));
    // Date 0 is 1899-12-30 00:00 local and comes back as 0.
    EXPECT_EQ(FileTimeToLocalDateTime(LocalDateTimeToFileTime(0, kTokyo), kTokyo), 0);
    // 1600-12-31 lies before the earliest file time and converts to 0.
    EXPECT_EQ(LocalDateTimeToFileTime(Date(1600, 12, 31), kUtc), 0u);
}

TEST(TimeConversion, CompareDateTimeAtMillisecondResolution) {
    const TDateTime ten = Date(2021, 3, 1, 10);
    // One tick here is 0.1 ms. 0.4 ms and 0.1 ms round to the same millisecond and compare equal,
    // while 0.6 ms rounds up and compares later. -1.25 (06:00) is earlier than -1.5 (12:00) on the
    // same day, although it is the larger number.
    const TDateTime tick = 1.0 / 86400000.0 / 10; // a tenth of a millisecond
    struct Case {
        TDateTime a, b;
        int expected;
    } cases[] = {
        {ten + 4 * tick, ten + tick, 0},
        {ten, ten + 6 * tick, -1},
        {Date(2021, 3, 2), ten, 1},
        {-1.25, -1.5, -1}, // 06:00 before 12:00 on 1899-12-29
        {-2.75, -1.25, -1},
        {0, Date(1980, 1, 1), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareDateTime(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

// 0.5 ms rounds to 0 and 1.5 ms to 2, ties going to the even millisecond. SecondsBetween drops the
// 0.999 s and gives a non-negative count whichever argument is later.
TEST(TimeConversion, MillisecondFormRoundsTiesToEven) {
    const double half = 0.5 / 86400000.0;
    EXPECT_EQ(MillisecondForm(half), 0);
    EXPECT_EQ(MillisecondForm(3 * half), 2);
    EXPECT_EQ(SecondsBetween(Date(2021, 1, 1, 0, 0, 1, 999), Date(2021, 1, 1)), 1);
    EXPECT_EQ(SecondsBetween(Date(2021, 1, 1), Date(2021, 1, 1, 0, 0, 2)), 2);
}

TEST(TimeConversion, ListingTwoSecondTime) {
    // Times are floored to an even second in local time, so 01:00:01.5 UTC shows as 10:00:00 in
    // Tokyo. A moment before 1980 and the zero time give no value.
    EXPECT_EQ(ListingTwoSecondTime(Utc(2021, 3, 1, 1, 0, 1, 500), kTokyo), Date(2021, 3, 1, 10));
    EXPECT_EQ(ListingTwoSecondTime(Utc(2021, 3, 1, 1, 0, 2), kTokyo), Date(2021, 3, 1, 10, 0, 2));
    EXPECT_EQ(ListingTwoSecondTime(Utc(1979, 12, 31, 12, 0, 0), kUtc), std::nullopt);
    EXPECT_EQ(ListingTwoSecondTime(0, kUtc), std::nullopt);
}

TEST(TimeConversion, FormatDateTimeText) {
    // Milliseconds are cut off, not rounded. A zero date gives an empty string, and a negative day
    // prints as its own calendar day and time.
    EXPECT_EQ(FormatDateTimeText(Date(2021, 3, 4, 5, 6, 7, 999)), "2021/03/04 05:06:07");
    EXPECT_EQ(FormatDateTimeText(0), "");
    EXPECT_EQ(FormatDateTimeText(-1.25), "1899/12/29 06:00:00");
}

} // namespace
} // namespace quivet
