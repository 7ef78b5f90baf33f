// The small text rules of the settings files: blank trimming and letter-case-blind comparison of keys.
#pragma once

#include "vocabulary/text_case.h"

#include <string_view>

namespace quivet {

// Removes the leading characters up to and including U+0020 (control characters and spaces).
std::string_view TrimLeftBlanks(std::string_view text);
// The same at both ends.
std::string_view TrimBlanks(std::string_view text);

} // namespace quivet
