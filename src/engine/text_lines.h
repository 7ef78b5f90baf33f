// Splitting a text into lines: CR LF, a lone CR or a lone LF ends a line; a break at the very end adds no line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quivet {

std::vector<std::string> SplitLines(std::string_view text);

} // namespace quivet
