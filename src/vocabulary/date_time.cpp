/*
 * Converts between calendar dates and TDateTime day numbers, and compares, measures and formats
 * them. DaysFromCivil and CivilFromDays count days from 1970-01-01, and kDay18991230 shifts that
 * count to the TDateTime origin. EncodeDateTime checks the fields and joins a day number with a
 * millisecond of the day. Decoding, comparing and the differences all start from MillisecondForm,
 * so two values that round to the same millisecond behave as one.
 */
#include "vocabulary/date_time.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quivet {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (after H. Hinnant's civil calendar algorithms).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and
    // February's leap day falls at the end of the counted year.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, using the same March-based year, which the last line turns back
// into the calendar year.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

// Constant-initialised, so dates built during static initialisation elsewhere are right too.
constexpr std::int64_t kDay18991230 = DaysFromCivil(1899, 12, 30);

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Expects a month from 1 to 12; EncodeDateTime checks the month before it calls this.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

std::int64_t DayNumber(int year, int month, int day) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDay18991230;
}

TDateTime EncodeDayAndMilliseconds(std::int64_t dayNumber, std::int64_t millisecondOfDay) {
    const double fraction = static_cast<double>(millisecondOfDay) / static_cast<double>(kMillisecondsPerDay);
    const auto day = static_cast<double>(dayNumber);
    // Negative days subtract the fraction, so (-1, 21600000) gives -1.25, which is 1899-12-29
    // 06:00.
    return dayNumber >= 0 ? day + fraction : day - fraction;
}

std::optional<TDateTime> EncodeDateTime(const DateTimeFields& f) {
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 ||
        f.day > DaysInMonth(f.year, f.month) || f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 ||
        f.second < 0 || f.second > 59 || f.millisecond < 0 || f.millisecond > 999) {
        return std::nullopt;
    }
    // For example, 12:30:15.250 gives ((12*60+30)*60+15)*1000+250 = 45015250.
    const std::int64_t ms = ((f.hour * 60LL + f.minute) * 60 + f.second) * 1000 + f.millisecond;
    return EncodeDayAndMilliseconds(DayNumber(f.year, f.month, f.day), ms);
}

std::int64_t MillisecondForm(TDateTime t) {
    // nearbyint follows the default rounding mode, round-half-to-even.
    return static_cast<std::int64_t>(std::nearbyint(t * static_cast<double>(kMillisecondsPerDay)));
}

DateTimeFields DecodeDateTime(TDateTime t) {
    const std::int64_t ms = MillisecondForm(t);
    // Truncating division and the magnitude of the remainder undo that encoding: -1.25 gives
    // -108000000 ms, day -1 and 21600000 ms into the day, so 1899-12-29 06:00.
    const std::int64_t day = ms / kMillisecondsPerDay;
    std::int64_t msOfDay = std::llabs(ms % kMillisecondsPerDay);
    DateTimeFields f;
    CivilFromDays(day + kDay18991230, f.year, f.month, f.day);
    f.millisecond = static_cast<int>(msOfDay % 1000);
    msOfDay /= 1000;
    f.second = static_cast<int>(msOfDay % 60);
    msOfDay /= 60;
    f.minute = static_cast<int>(msOfDay % 60);
    f.hour = static_cast<int>(msOfDay / 60);
    return f;
}

int CompareDateTime(TDateTime a, TDateTime b) {
    // Values that round to the same millisecond compare equal even when their doubles differ.
    if (MillisecondForm(a) == MillisecondForm(b)) {
        return 0;
    }
    double left = a;
    double right = b;
    // For example, -1.25 and -1.5 share day -1. The raw doubles would make -1.25 later, but the
    // fractions 0.25 and 0.5 mean 06:00 against 12:00, so -1.25 is earlier.
    if (std::trunc(a) == std::trunc(b)) {
        // Same day: the time of day decides, which for days before 1899-12-30 is the absolute fraction.
        left = std::fabs(a - std::trunc(a));
        right = std::fabs(b - std::trunc(b));
    }
    return left > right ? 1 : left < right ? -1 : 0;
}

std::int64_t MillisecondsBetween(TDateTime a, TDateTime b) {
    return std::llabs(MillisecondForm(a) - MillisecondForm(b));
}

std::int64_t SecondsBetween(TDateTime a, TDateTime b) {
    return MillisecondsBetween(a, b) / 1000;
}

std::string FormatDateTimeText(TDateTime t) {
    if (t == 0) {
        return {};
    }
    const DateTimeFields f = DecodeDateTime(t);
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return text;
}

std::string FormatDateText(TDateTime t) {
    const DateTimeFields f = DecodeDateTime(t);
    char text[24];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", f.year, f.month, f.day);
    return text;
}

} // namespace quivet
