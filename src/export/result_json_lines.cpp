/*
 * Turns one result row into one JSON Lines object. JsonString escapes every text, JsonTime and
 * IsoLocalTime turn each stored date text into ISO 8601 with a numeric UTC offset, and
 * FailureKindName gives failure kinds a stable name. Path bytes that are not valid UTF-8 are
 * written one character per byte and flagged on the row.
 */
#include "export/result_json_lines.h"

#include "platform/text_codec.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace quivet {
namespace {

void AppendEscapedByte(std::string& json, unsigned char byte) {
    std::array<char, 7> escape{};
    std::snprintf(escape.data(), escape.size(), "\\u%04x", byte);
    json += escape.data();
}

// A JSON string of `bytes`; bytes that are not valid UTF-8 make every byte from 0x80 up its own \u00XX.
std::string JsonString(std::string_view bytes) {
    // Validity is judged once for the whole string, so one bad byte turns every byte from 0x80 up
    // into an escape, including bytes of sequences that are valid elsewhere in the same text.
    const bool byByte = !IsValidUtf8(bytes);
    std::string json = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\t') {
            json += "\\t";
        } else if (byte < 0x20 || (byByte && byte >= 0x80)) {
            AppendEscapedByte(json, byte);
        } else {
            json += c;
        }
    }
    return json + '"';
}

std::string JsonTime(const std::string& dateText, std::int64_t utcOffsetSeconds) {
    // An empty date text means the time is absent, and it is written as a bare null, not as a
    // string.
    return dateText.empty() ? "null" : JsonString(IsoLocalTime(dateText, utcOffsetSeconds));
}

std::string OffsetText(std::int64_t utcOffsetSeconds) {
    // Works on absolute whole minutes, so leftover seconds are dropped: 32400 gives 540 minutes,
    // "+09:00"; -16200 gives "-04:30". Hours are taken modulo 100 so that "+hh:mm" and its NUL
    // always fit in eight bytes.
    const std::int64_t minutes = std::llabs(utcOffsetSeconds) / 60;
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%c%02d:%02d", utcOffsetSeconds < 0 ? '-' : '+',
                  static_cast<int>(minutes / 60 % 100), static_cast<int>(minutes % 60));
    return text.data();
}

} // namespace

std::string_view FailureKindName(FailureKind kind) {
    switch (kind) {
    case FailureKind::None:
        break;
    case FailureKind::FolderNotRead:
        return "folder_not_read";
    case FailureKind::TimesNotSet:
        return "times_not_set";
    case FailureKind::DateNotHeld:
        return "date_not_held";
    case FailureKind::JournalNotWritten:
        return "journal_not_written";
    case FailureKind::JournalTimesNotRead:
        return "journal_times_not_read";
    case FailureKind::CreationNotSettable:
        return "creation_not_settable";
    case FailureKind::OtherTimeStored:
        return "other_time_stored";
    case FailureKind::NotOpened:
        return "not_opened";
    case FailureKind::TimesNotRead:
        return "times_not_read";
    case FailureKind::PathThroughLink:
        return "path_through_link";
    case FailureKind::NoLongerFolder:
        return "no_longer_folder";
    case FailureKind::NoLongerFile:
        return "no_longer_file";
    case FailureKind::ChangedAfterRun:
        return "changed_after_run";
    }
    // None, and any value that is not one of the listed enumerators, leaves the switch and gets
    // this name.
    return "not_stamped";
}

std::string IsoLocalTime(std::string_view dateText, std::int64_t utcOffsetSeconds) {
    std::string iso(dateText);
    // Only a 19-character text is reshaped, by fixed positions: "2021/03/04 12:34:56" becomes
    // "2021-03-04T12:34:56". A text of any other length passes through unchanged, and the offset
    // is appended in both cases.
    if (iso.size() == 19) { // "yyyy/MM/dd HH:mm:ss"
        iso[4] = '-';
        iso[7] = '-';
        iso[10] = 'T';
    }
    return iso + OffsetText(utcOffsetSeconds);
}

std::string FormatJsonLinesRow(const ResultRow& row, bool isFile, const StampFailure& failure,
                               std::int64_t utcOffsetSeconds) {
    std::string json = "{\"mark\":" + JsonString(MarkText(row.mark));
    json += ",\"type\":";
    json += isFile ? "\"file\"" : "\"folder\"";
    json += ",\"path\":" + JsonString(row.path);
    if (!IsValidUtf8(row.path)) {
        json += ",\"path_not_utf8\":true";
    }
    // The order must match row.dates, which RowFromReport fills as last write, its old value,
    // creation, its old value.
    static constexpr std::array<std::string_view, 4> kTimeNames{"last_write", "last_write_before", "creation",
                                                                "creation_before"};
    for (std::size_t i = 0; i < kTimeNames.size(); ++i) {
        json += ",\"" + std::string(kTimeNames[i]) + "\":" + JsonTime(row.dates[i], utcOffsetSeconds);
    }
    // `failure` is read only for rows not stamped, so callers may pass any value for the other
    // rows.
    if (row.mark == ResultMark::NotStamped) {
        json += ",\"failure\":" + JsonString(FailureKindName(failure.kind));
        json += ",\"reason\":" + JsonString(failure.reason);
    }
    return json + "}\n";
}

} // namespace quivet
