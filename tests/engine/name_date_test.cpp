/*
 * Checks DateFromFileName against a table of names. A date and time are taken only when they open
 * the name, use accepted separators and form a real calendar moment: month 13, 30 February, a year
 * of 1899 and a prefix such as "IMG_" are all refused, and a leap day is accepted.
 */
#include "engine/name_date.h"

#include <gtest/gtest.h>

namespace quivet {
namespace {

TEST(NameDate, DatesAtTheStartOfNames) {
    struct Case {
        const char* name;
        std::optional<DateTimeFields> date;
    } cases[] = {
        {"20210304_123456.jpg", DateTimeFields{2021, 3, 4, 12, 34, 56, 0}},
        {"2021-03-04 12-34-56 party.jpg", DateTimeFields{2021, 3, 4, 12, 34, 56, 0}},
        {"1999-12-31 2359 59.txt", DateTimeFields{1999, 12, 31, 23, 59, 59, 0}},
        {"2021-03-04 12.34.56.jpg", std::nullopt}, // dots before the time
        {"20211304_000000.jpg", std::nullopt},     // month 13
        {"20210230_120000.jpg", std::nullopt},     // 30 February
        {"IMG_20210304_123456.jpg", std::nullopt},
        {"2021-03-04.jpg", std::nullopt},
        {"2021_19_0304_123456.jpg", std::nullopt}, // the scan takes 19 as the month
        {"18991231_235959.jpg", std::nullopt},
        {"20240229_000000", DateTimeFields{2024, 2, 29, 0, 0, 0, 0}},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = DateFromFileName(c.name);
        ASSERT_EQ(got.has_value(), c.date.has_value()) << c.name;
        if (got) {
            // DateFromFileName returns an encoded date, so each expected field set is encoded
            // before it is compared.
            EXPECT_EQ(*got, EncodeDateTime(*c.date).value()) << c.name;
        }
    }
}

} // namespace
} // namespace quivet
