#include "settings/text_rules.h"

namespace quivet {
namespace {

// In UTF-8 every byte at or below 0x20 is a whole character at or below U+0020.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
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
    while (end > 0 && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

} // namespace quivet
