/*
 * Converts stored date texts and epoch counts to local TDateTime values, with 0 meaning no date
 * throughout. Wall-clock texts are parsed as they stand. A text with an offset is shifted to UTC
 * by OffsetDateToLocal and then, like epoch seconds, passed to UnixTimeToLocal, which goes through
 * a file time and the zone.
 */
#include "media/media_time_rules.h"

#include "exif/exif_date_text.h"
#include "vocabulary/file_time_conversion.h"

namespace quivet {

namespace {

// Seconds from 1601-01-01 UTC, the file-time epoch, to 1970-01-01.
constexpr std::int64_t kSeconds1601To1970 = 11644473600;
// 9999-12-31 23:59:59 UTC.
constexpr std::int64_t kLastUnixSecond = 253402300799;
constexpr std::int64_t kMaxOffsetSeconds = 18 * 3600;

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\0' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

bool ReadDecimalDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

TDateTime ExifWallClockDate(const std::string& text) {
    return ParseDateTimeText(RewriteDateSeparators(text)).value_or(0);
}

std::optional<std::int64_t> ParseUtcOffset(std::string_view text) {
    text = Trimmed(text);
    if (text == "Z") {
        return 0;
    }
    // The text needs at least a sign and two hour digits; whatever follows them must be empty,
    // ":MM" or "MM".
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) {
        return std::nullopt;
    }
    int hours = 0;
    int minutes = 0;
    if (!ReadDecimalDigits(text, 1, 2, hours)) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(3);
    const bool minutesRead = (rest.size() == 3 && rest[0] == ':' && ReadDecimalDigits(rest, 1, 2, minutes)) ||
                             (rest.size() == 2 && ReadDecimalDigits(rest, 0, 2, minutes)) || rest.empty();
    if (!minutesRead || minutes > 59) {
        return std::nullopt;
    }
    // Example: "-05:30" gives 5*3600 + 30*60 = 19800, which is returned as -19800.
    const std::int64_t seconds = hours * 3600 + minutes * 60;
    // Hours up to 99 pass the digit read, so this bound is needed: "+18:00" (64800) passes and
    // "+18:01" (64860) does not.
    if (seconds > kMaxOffsetSeconds) {
        return std::nullopt;
    }
    return text[0] == '-' ? -seconds : seconds;
}

TDateTime OffsetDateToLocal(TDateTime wallClock, std::int64_t offsetSeconds, const TimeZone& zone) {
    if (wallClock == 0) {
        return 0;
    }
    // Subtracting the offset turns the wall clock into UTC milliseconds, and the 1970 day number
    // rebases that to Unix seconds. Example: 12:00 at +02:00 becomes 10:00 UTC.
    const std::int64_t ms = MillisecondForm(wallClock) - offsetSeconds * 1000;
    const std::int64_t unixSeconds = (ms - DayNumber(1970, 1, 1) * kMillisecondsPerDay) / 1000;
    // Whole seconds: EXIF and ISO texts carry no finer part here.
    return UnixTimeToLocal(unixSeconds, 0, zone);
}

TDateTime ExifDateToLocal(const std::string& date, const std::string& offset, const TimeZone& zone) {
    const TDateTime wallClock = ExifWallClockDate(date);
    const auto offsetSeconds = ParseUtcOffset(offset);
    return offsetSeconds ? OffsetDateToLocal(wallClock, *offsetSeconds, zone) : wallClock;
}

TDateTime IsoDateToLocal(std::string_view text, const TimeZone& zone) {
    text = Trimmed(text);
    DateTimeFields f;
    // The fixed 19-character layout is required, with a 'T' or a blank between date and time; the
    // separators are checked before any digits are read.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':' || !ReadDecimalDigits(text, 0, 4, f.year) ||
        !ReadDecimalDigits(text, 5, 2, f.month) || !ReadDecimalDigits(text, 8, 2, f.day) ||
        !ReadDecimalDigits(text, 11, 2, f.hour) || !ReadDecimalDigits(text, 14, 2, f.minute) ||
        !ReadDecimalDigits(text, 17, 2, f.second)) {
        return 0;
    }
    std::string_view rest = text.substr(19);
    if (!rest.empty() && rest.front() == '.') {
        // The fraction of a second is dropped, as EXIF texts have none.
        rest.remove_prefix(1);
        while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
            rest.remove_prefix(1);
        }
    }
    const auto wallClock = EncodeDateTime(f);
    if (!wallClock) {
        return 0;
    }
    // Without an offset the text is a wall-clock date. Trailing text that is not a valid offset
    // rejects the whole date.
    if (rest.empty()) {
        return *wallClock;
    }
    const auto offset = ParseUtcOffset(rest);
    return offset ? OffsetDateToLocal(*wallClock, *offset, zone) : 0;
}

TDateTime UnixTimeToLocal(std::int64_t seconds, std::int64_t nanoseconds, const TimeZone& zone) {
    // This range keeps the file time below from going negative and keeps it within year 9999.
    if (seconds < -kSeconds1601To1970 || seconds > kLastUnixSecond || nanoseconds < 0 || nanoseconds > 999999999) {
        return 0;
    }
    // Example: 0 seconds gives 11644473600 * 10^7 hundred-nanosecond units, the file time of
    // 1970-01-01.
    const auto fileTime = static_cast<FileTime>((seconds + kSeconds1601To1970) * 10000000 + nanoseconds / 100);
    const TDateTime local = FileTimeToLocalDateTime(fileTime, zone);
    const DateTimeFields f = DecodeDateTime(local);
    // The zone shift can push an instant near either limit outside 1601 to 9999, so the year is
    // checked again after conversion.
    return f.year >= 1601 && f.year <= 9999 ? local : 0;
}

} // namespace quivet
