/*
 * Tests DOS date-time conversion both ways: DosDateTimeToDateTime on valid values and on each kind
 * of out-of-range field, which must throw EConvertError, and DateTimeToDosDateTime on odd seconds,
 * years outside 1980 to 2107 and values no calendar date holds. Dos packs values by hand so each
 * field can be set directly, even to an invalid value.
 */
#include "archive/dos_date_time.h"

#include "archive_builder.h"

#include <gtest/gtest.h>

namespace quivet {
namespace {

// Year from 1980 goes in bits 9 and up of the date word, month in bits 5 to 8, day in bits 0 to 4;
// secondsField is the stored half-seconds field, not seconds, so 29 means 58 seconds.
std::uint32_t Dos(int year, int month, int day, int hour, int minute, int secondsField) {
    const auto date = static_cast<std::uint32_t>(((year - 1980) * 512 + month * 32 + day) & 0xFFFF);
    return (date << 16) | static_cast<std::uint32_t>(hour * 2048 + minute * 32 + secondsField);
}

TDateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *EncodeDateTime({year, month, day, hour, minute, second, 0});
}

struct ValidCase {
    const char* label;
    std::uint32_t value;
    TDateTime expected;
};

TEST(DosDateTime, DecodesEveryFieldOfAValidValue) {
    const ValidCase cases[] = {
        {"afternoon", test::kDos20210115, Date(2021, 1, 15, 13, 45, 30)},
        {"first DOS day", Dos(1980, 1, 1, 0, 0, 0), Date(1980, 1, 1)},
        {"last DOS second", Dos(2107, 12, 31, 23, 59, 29), Date(2107, 12, 31, 23, 59, 58)},
        {"leap day", Dos(2020, 2, 29, 12, 0, 0), Date(2020, 2, 29, 12)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DosDateTimeToDateTime(c.value), c.expected) << c.label;
    }
}

TEST(DosDateTime, OutOfRangeFieldsRaiseInsteadOfGivingASubstitute) {
    // Fields 30 and 31 would decode to 60 and 62 seconds, so they must raise like the other
    // out-of-range fields.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"zero: month 0, day 0", 0},
        {"month 13", Dos(2021, 13, 1, 0, 0, 0)},
        {"day 0", Dos(2021, 1, 0, 0, 0, 0)},
        {"29 February of a common year", Dos(2021, 2, 29, 0, 0, 0)},
        {"31 April", Dos(2021, 4, 31, 0, 0, 0)},
        {"hour 24", Dos(2021, 1, 1, 24, 0, 0)},
        {"minute 60", Dos(2021, 1, 1, 0, 60, 0)},
        {"60 seconds", Dos(2021, 1, 1, 0, 0, 30)},
        {"62 seconds", Dos(2021, 1, 1, 0, 0, 31)},
    };
    for (const auto& [label, value] : cases) {
        EXPECT_THROW(DosDateTimeToDateTime(value), EConvertError) << label;
    }
}

TEST(DosDateTime, EncodingHalvesOddSecondsDownwards) {
    // 31 seconds halves to field 15, the same as 30 seconds.
    EXPECT_EQ(DateTimeToDosDateTime(Date(2021, 1, 15, 13, 45, 31)), test::kDos20210115);
    EXPECT_EQ(DateTimeToDosDateTime(Date(2021, 1, 15, 13, 45, 30)), test::kDos20210115);
}

TEST(DosDateTime, YearsOutsideTheDosRangeWrapInsteadOfFailing) {
    // 1979: year field -1, so the date word is (-512 + 12 * 32 + 31) modulo 65536.
    EXPECT_EQ(DateTimeToDosDateTime(Date(1979, 12, 31)), 0xFF9Fu << 16);
    // 2108: year field 128 overflows the 7 bits and leaves only month and day.
    EXPECT_EQ(DateTimeToDosDateTime(Date(2108, 3, 4)), static_cast<std::uint32_t>(3 * 32 + 4) << 16);
}

TEST(DosDateTime, DatesNoCalendarHoldsEncodeAsZero) {
    // Day counts of 1e300 and -1e300 lie far beyond any date the encoder can split into fields.
    EXPECT_EQ(DateTimeToDosDateTime(1e300), 0u);
    EXPECT_EQ(DateTimeToDosDateTime(-1e300), 0u);
}

} // namespace
} // namespace quivet
