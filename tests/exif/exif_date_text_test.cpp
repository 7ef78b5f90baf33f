/*
 * Tests the text layer under EXIF dates. RewriteDateSeparators turns the colon form into the slash
 * form, and ParseDateTimeText accepts only a strict slash pattern that names a real calendar date
 * and time. ExifDatesFromTexts takes the two texts of a photo, in the colon form that
 * ParseDateTimeText alone rejects, and gives a capture and image date pair. Each test runs a table
 * of inputs and prints the failing input with its assertion.
 */
#include "exif/exif_date_text.h"
#include "exif_test_support.h"

#include <gtest/gtest.h>

namespace quivet::test {
namespace {

// Only a colon at the fifth or eighth character becomes a slash. A short text keeps what it has,
// so "2021:" becomes "2021/", and "21:01:15" stays whole because its colons sit at the third and
// sixth characters.
TEST(ExifDateText, RewritesOnlyColonsAtTheFifthAndEighthCharacter) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"2021:01:15 13:45:30", "2021/01/15 13:45:30"},
        {"2021/01/15 13:45:30", "2021/01/15 13:45:30"},
        {"2021:01", "2021/01"},
        {"2021:", "2021/"},
        {"2021", "2021"},
        {"", ""},
        {"21:01:15 13:45:30", "21:01:15 13:45:30"},
        {"2021-01:15", "2021-01/15"},
        // Characters, not bytes, are counted: "é" takes two bytes but is one character.
        {"\xC3\xA9"
         "021:01:15",
         "\xC3\xA9"
         "021/01/15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RewriteDateSeparators(c.in), c.out) << c.in;
    }
}

// Surrounding spaces are trimmed, but the rest must be the exact two-digit pattern. 2021/02/29
// fails because 2021 is no leap year, while 2020/02/29 passes.
TEST(ExifDateText, ReadsOnlyTheFixedPatternOfRealDates) {
    const struct {
        std::string text;
        TDateTime expected; // 0: rejected
    } cases[] = {
        {"2021/01/15 13:45:30", Date(2021, 1, 15, 13, 45, 30)},
        {"1999/12/31 23:59:59", Date(1999, 12, 31, 23, 59, 59)},
        {"2020/02/29 00:00:00", Date(2020, 2, 29)},
        {"  2021/01/15 13:45:30  ", Date(2021, 1, 15, 13, 45, 30)},
        {"0000/00/00 00:00:00", 0},
        {"    /  /     :  :  ", 0},
        {"                   ", 0},
        {"", 0},
        {"2021/02/29 00:00:00", 0},
        {"2021/13/01 00:00:00", 0},
        {"2021/01/15 24:00:00", 0},
        {"2021/01/15 13:60:00", 0},
        {"2021/01/15 13:45:60", 0},
        {"2021/1/15 13:45:30", 0},
        {"2021/01/15", 0},
        {"2021/01/15 13:45", 0},
        {"2021:01:15 13:45:30", 0},
        {"2021-01-15 13:45:30", 0},
        {"2021/01/15T13:45:30", 0},
        {"2021/01/15 13:45:30Z", 0},
        {"2021/01/15 13:45:3x", 0},
        {"+021/01/15 13:45:30", 0},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseDateTimeText(c.text);
        if (c.expected == 0) {
            EXPECT_FALSE(parsed.has_value()) << '"' << c.text << '"';
        } else {
            EXPECT_EQ(parsed, std::optional<TDateTime>(c.expected)) << '"' << c.text << '"';
        }
    }
}

// A missing text lends the other's date to both fields. An all-zero, blank or unparseable text in
// either discards both, even when the other text is valid.
TEST(ExifDateText, MissingDateTakesTheOtherAndABadTextDiscardsBoth) {
    const TDateTime shot = Date(2021, 1, 15, 13, 45, 30);
    const TDateTime written = Date(2021, 1, 16, 8, 0, 0);
    const struct {
        std::string original, modified;
        TDateTime capture, image;
    } cases[] = {
        {"2021:01:15 13:45:30", "2021:01:16 08:00:00", shot, written},
        {"2021:01:15 13:45:30", "", shot, shot},
        {"", "2021:01:16 08:00:00", written, written},
        {"", "", 0, 0},
        {"0000:00:00 00:00:00", "2021:01:16 08:00:00", 0, 0},
        {"2021:01:15 13:45:30", "    :  :     :  :  ", 0, 0},
        {"garbage", "", 0, 0},
    };
    for (const auto& c : cases) {
        const TExifDates dates = ExifDatesFromTexts(c.original, c.modified);
        EXPECT_EQ(Show(dates), Show({c.capture, c.image})) << '"' << c.original << "\", \"" << c.modified << '"';
    }
}

} // namespace
} // namespace quivet::test
