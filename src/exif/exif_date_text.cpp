/*
 * Turns a photo's date texts into dates. The fifth and eighth characters, counted in UTF-8
 * characters, change from ":" to "/". The result must match "0000/00/00 00:00:00" after outer
 * blanks are trimmed, with each "0" standing for a digit. It is then read field by field.
 */
#include "exif/exif_date_text.h"

namespace quivet {

namespace {

// The byte index of the n-th character (from 0) of a UTF-8 text, or npos when the text is shorter.
std::size_t CharacterIndex(const std::string& text, std::size_t n) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        // The post-decrement counts only lead bytes, so for n = 4 on "2024:01:02" the fifth
        // character sits at byte 4.
        if (!continuation && n-- == 0) {
            return i;
        }
    }
    return std::string::npos;
}

void ReplaceColon(std::string& text, std::size_t characterIndex) {
    const std::size_t i = CharacterIndex(text, characterIndex);
    // A character that is not ':', or a multi-byte one whose lead byte is never ':', stays as it
    // is.
    if (i != std::string::npos && text[i] == ':') {
        text[i] = '/';
    }
}

// The caller must have checked that `at + digits` fits in the text; ParseDateTimeText does so
// through its length test.
bool ReadNumber(const std::string& text, std::size_t at, std::size_t digits, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    // Only spaces are trimmed; a tab or line break left in place fails the length test.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string RewriteDateSeparators(std::string text) {
    ReplaceColon(text, 4);
    ReplaceColon(text, 7);
    return text;
}

std::optional<TDateTime> ParseDateTimeText(const std::string& text) {
    static const std::string pattern = "0000/00/00 00:00:00";
    const std::string s = TrimBlanks(text);
    if (s.size() != pattern.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Places marked '0' are left for ReadNumber to check as digits; every other place must
        // match exactly.
        if (pattern[i] != '0' && s[i] != pattern[i]) {
            return std::nullopt;
        }
    }
    DateTimeFields f;
    if (!ReadNumber(s, 0, 4, f.year) || !ReadNumber(s, 5, 2, f.month) || !ReadNumber(s, 8, 2, f.day) ||
        !ReadNumber(s, 11, 2, f.hour) || !ReadNumber(s, 14, 2, f.minute) || !ReadNumber(s, 17, 2, f.second)) {
        return std::nullopt;
    }
    return EncodeDateTime(f);
}

TExifDates ExifDatesFromTexts(const std::string& dateTimeOriginal, const std::string& dateTime) {
    const std::string original = RewriteDateSeparators(dateTimeOriginal);
    const std::string modified = RewriteDateSeparators(dateTime);
    if (original.empty() && modified.empty()) {
        return {};
    }
    // With the original text empty and the modified text "2020:05:06 07:08:09", both dates come
    // from the modified text.
    const auto capture = ParseDateTimeText(original.empty() ? modified : original);
    const auto image = ParseDateTimeText(modified.empty() ? original : modified);
    if (!capture || !image) {
        return {};
    }
    return {*capture, *image};
}

} // namespace quivet
