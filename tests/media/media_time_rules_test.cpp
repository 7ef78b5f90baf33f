/*
 * Checks how media dates turn into local time: EXIF text with or without an offset tag, ISO text,
 * second counts from an epoch and AVI date text, each under a fixed zone. A second test checks
 * which offset forms the parser accepts. Results are compared as formatted text, and a date that
 * cannot be read is expected as 0.
 */
#include "media/media_time_rules.h"
#include "media/riff_dates.h"
#include "media_test_support.h"

#include <gtest/gtest.h>

namespace quivet::test {
namespace {

// Offsets east of UTC in seconds, as FixedTimeZone takes them, with no daylight saving.
constexpr std::int64_t kTokyo = 9 * 3600;
constexpr std::int64_t kNewYork = -5 * 3600;

// Wall-clock dates are taken as written in every zone; dates with an offset and UTC counts are instants.
TEST(MediaTimeRules, EachKindOfDateInEachZone) {
    // The expectations shift text with an offset from its own zone into the machine's zone.
    // Examples: 10:00 at +09:00 is 01:00 UTC, so 01:00 in zone 0. 20:00 at -05:00 on 31 December
    // is 01:00 UTC on 1 January, which is 10:00 in Tokyo. 10:00+0900 is 20:00 the day before in
    // New York. One day past the 2001 epoch is midnight UTC, which is 19:00 the day before in New
    // York. A trailing fraction is dropped. Text without an offset is kept as written in every
    // zone.
    const struct {
        const char* what;
        std::int64_t zone;
        TDateTime read, expected;
    } cases[] = {
        {"EXIF date without offset tag", kNewYork, ExifDateToLocal("2021:05:01 10:00:00", "", FixedTimeZone(kNewYork)),
         Date(2021, 5, 1, 10)},
        {"EXIF date with +09:00", 0, ExifDateToLocal("2021:05:01 10:00:00", "+09:00", FixedTimeZone(0)),
         Date(2021, 5, 1, 1)},
        {"EXIF date with +09:00, machine in Tokyo", kTokyo,
         ExifDateToLocal("2021:05:01 10:00:00", "+09:00", FixedTimeZone(kTokyo)), Date(2021, 5, 1, 10)},
        {"EXIF date with -05:00 across midnight", kTokyo,
         ExifDateToLocal("2021:12:31 20:00:00", "-05:00", FixedTimeZone(kTokyo)), Date(2022, 1, 1, 10)},
        {"EXIF offset tag of blanks counts as none", kTokyo,
         ExifDateToLocal("2021:05:01 10:00:00", "      ", FixedTimeZone(kTokyo)), Date(2021, 5, 1, 10)},
        {"Apple key with +0900", kNewYork, IsoDateToLocal("2021-05-01T10:00:00+0900", FixedTimeZone(kNewYork)),
         Date(2021, 4, 30, 20)},
        {"Apple key with Z and a fraction", kTokyo, IsoDateToLocal("2021-05-01T10:00:00.250Z", FixedTimeZone(kTokyo)),
         Date(2021, 5, 1, 19)},
        {"ISO date without offset is wall clock", kTokyo, IsoDateToLocal("2021-05-01T10:00:00", FixedTimeZone(kTokyo)),
         Date(2021, 5, 1, 10)},
        {"ISO date with a broken offset", 0, IsoDateToLocal("2021-05-01T10:00:00+9", FixedTimeZone(0)), 0},
        {"movie header seconds since 1904 UTC", kTokyo,
         UnixTimeToLocal(3702708000 - kSeconds1904To1970, 0, FixedTimeZone(kTokyo)), Date(2021, 5, 1, 19)},
        {"Matroska nanoseconds since 2001 UTC", kNewYork,
         UnixTimeToLocal(kSeconds1970To2001 + 86400, 0, FixedTimeZone(kNewYork)), Date(2001, 1, 1, 19)},
        {"before 1601 is no date", 0, UnixTimeToLocal(-11644473601, 0, FixedTimeZone(0)), 0},
        {"after 9999 is no date", 0, UnixTimeToLocal(253402300800, 0, FixedTimeZone(0)), 0},
        {"AVI ctime text is wall clock", kTokyo, AviDateTextToLocal("Sat May  1 10:00:00 2021"), Date(2021, 5, 1, 10)},
        {"AVI EXIF-style text", 0, AviDateTextToLocal("2021:05:01 10:00:00"), Date(2021, 5, 1, 10)},
        {"AVI text with an unknown month", 0, AviDateTextToLocal("Sat Mai 01 10:00:00 2021"), 0},
    };
    // Comparing text makes a failing case print both dates readably, with the case's name.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTimeText(c.read), FormatDateTimeText(c.expected)) << c.what;
    }
}

TEST(MediaTimeRules, OffsetForms) {
    const struct {
        const char* text;
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {"+09:00", 9 * 3600},
        {"-05:30", -(5 * 3600 + 1800)},
        {"+0900", 9 * 3600},
        {"+09", 9 * 3600},
        {"Z", 0},
        {"+19:00", std::nullopt},
        {"09:00", std::nullopt},
        {"+09:60", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Hours alone with a sign are accepted. An unsigned "09:00", minute 60, hour 19 and empty
        // text give no offset.
        EXPECT_EQ(ParseUtcOffset(c.text), c.seconds) << c.text;
    }
}

} // namespace
} // namespace quivet::test
