// TDateTime: days since 1899-12-30 00:00 local time as a double, and the calendar arithmetic on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quivet {

// Whole days since 1899-12-30 00:00 (local time); the fraction is the time of day. 0 means "no date".
// Before 1899-12-30 the fraction still counts forward from midnight and is subtracted: -1.25 is 1899-12-29 06:00.
using TDateTime = double;

constexpr std::int64_t kMillisecondsPerDay = 86400000;

// 9999-12-31 23:59:59.999: no oldest date has been found yet.
constexpr TDateTime MaxStamp = 2958465.0 + 86399999.0 / 86400000.0;
// The day after 9999-12-31, the start value of the oldest archive entry date; no real date reaches it.
constexpr TDateTime kAfterLastDay = 2958466.0;
// The dates a user may give for stamping (1980-01-01 to 2107-12-31 23:59:59): what every file system and
// archive format the program touches can hold.
constexpr TDateTime kEarliestGivenDate = 29221.0;
constexpr TDateTime kLatestGivenDate = 75971.0 + 86399.0 / 86400.0;
constexpr bool IsGivenDateInRange(TDateTime t) {
    return t >= kEarliestGivenDate && t <= kLatestGivenDate;
}

struct DateTimeFields {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// Days since 1899-12-30 of a proleptic Gregorian date (no range check).
std::int64_t DayNumber(int year, int month, int day);

// nullopt when a field is out of range (year 1..9999, a real day of the month, 0..23, 0..59, 0..59, 0..999).
std::optional<TDateTime> EncodeDateTime(const DateTimeFields& fields);
TDateTime EncodeDayAndMilliseconds(std::int64_t dayNumber, std::int64_t millisecondOfDay);
DateTimeFields DecodeDateTime(TDateTime t);

// round(t * 86400000), ties to even.
std::int64_t MillisecondForm(TDateTime t);

// Three-way comparison at millisecond resolution: -1 when a is earlier, 1 when later, 0 when equal.
int CompareDateTime(TDateTime a, TDateTime b);
inline bool IsLater(TDateTime a, TDateTime b) {
    return CompareDateTime(a, b) > 0;
}
inline bool IsEarlier(TDateTime a, TDateTime b) {
    return CompareDateTime(a, b) < 0;
}

// Absolute difference of the millisecond forms, and that number divided by 1000 with the remainder dropped.
std::int64_t MillisecondsBetween(TDateTime a, TDateTime b);
std::int64_t SecondsBetween(TDateTime a, TDateTime b);

// "yyyy/MM/dd HH:mm:ss"; empty for the missing date 0.
std::string FormatDateTimeText(TDateTime t);
// "yyyy/MM/dd".
std::string FormatDateText(TDateTime t);

} // namespace quivet
