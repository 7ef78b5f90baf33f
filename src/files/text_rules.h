// The small text rules of the settings files: blank trimming and letter-case-blind comparison of keys.
#pragma once

#include <string_view>

namespace quivet {

// Removes the leading characters up to and including U+0020 (control characters and spaces).
std::string_view TrimLeftBlanks(std::string_view text);
// The same at both ends.
std::string_view TrimBlanks(std::string_view text);

// Compares ignoring the letter case of A-Z; other characters must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);

} // namespace quivet
