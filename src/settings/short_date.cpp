/*
 * Reads and writes the date part of settings-file dates as "yyyy/MM/dd". Formatting checks the
 * value's range before handing it to FormatDateText, and parsing checks only the text's shape
 * before EncodeDateTime turns the numbers into a date. DayNumber supplies the day numbers of the
 * range limits.
 */
#include "settings/short_date.h"

#include <cmath>

namespace quivet {
namespace {

// The digits of one field, at most `maxDigits` of them, followed by `separator` or by the end of the text.
std::optional<int> TakeField(std::string_view& text, std::size_t maxDigits, bool last) {
    std::size_t length = 0;
    int value = 0;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
        value = value * 10 + (text[length] - '0');
        // The digit that goes past maxDigits fails the field at once, so "12345/1/1" yields
        // nullopt for the year. At most four digits are kept, so value stays small.
        if (++length > maxDigits) {
            return std::nullopt;
        }
    }
    if (length == 0) {
        return std::nullopt;
    }
    text.remove_prefix(length);
    if (last) {
        return text.empty() ? std::optional<int>(value) : std::nullopt;
    }
    if (text.empty() || text.front() != '/') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    return value;
}

} // namespace

std::optional<std::string> FormatShortDate(TDateTime date) {
    const auto first = static_cast<double>(DayNumber(1, 1, 1));
    const auto afterLast = static_cast<double>(DayNumber(9999, 12, 31) + 1);
    // NaN and infinity fail, as does anything at or below the day before 1/1/1 or at or after the
    // day following 9999/12/31. A time of day on the last day still passes.
    if (!std::isfinite(date) || date <= first - 1.0 || date >= afterLast) {
        return std::nullopt;
    }
    return FormatDateText(date);
}

std::optional<TDateTime> ParseShortDate(std::string_view text) {
    const std::optional<int> year = TakeField(text, 4, false);
    const std::optional<int> month = year ? TakeField(text, 2, false) : std::nullopt;
    // Each field is read only when the one before it succeeded, and the month and day are not
    // range-checked here.
    const std::optional<int> day = month ? TakeField(text, 2, true) : std::nullopt;
    if (!day) {
        return std::nullopt;
    }
    DateTimeFields fields;
    fields.year = *year;
    fields.month = *month;
    fields.day = *day;
    return EncodeDateTime(fields);
}

} // namespace quivet
