// Splitting a text into lines: CR LF, a lone CR or a lone LF ends a line; a break at the very end adds no line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quivet {

// The first character of a switched-off line in a checked list's text (U+0008).
constexpr char kUncheckedMarker = '\b';

std::vector<std::string> SplitLines(std::string_view text);

} // namespace quivet
