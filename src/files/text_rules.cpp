/*
 * Byte-level text helpers: a blank is any byte up to 0x20, and case folding touches only ASCII a
 * to z. Bytes of multi-byte UTF-8 characters are all above 0x7F, so they are never trimmed, folded
 * or split.
 */
#include "files/text_rules.h"

#include <algorithm>

namespace quivet {
namespace {

// In UTF-8 every byte at or below 0x20 is a whole character at or below U+0020.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

char FoldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string_view TrimLeftBlanks(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) {
        ++start;
    }
    return text.substr(start);
}

std::string_view TrimBlanks(std::string_view text) {
    text = TrimLeftBlanks(text);
    std::size_t end = text.size();
    // An all-blank text was already emptied by TrimLeftBlanks, so end starts at zero and the
    // result is empty.
    while (end > 0 && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The size check comes first, so std::equal never reads past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    // The size check comes first, so the subtraction cannot wrap around when the suffix is longer
    // than the text.
    return text.size() >= suffix.size() && EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace quivet
