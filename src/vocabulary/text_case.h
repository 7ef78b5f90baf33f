// Comparisons that ignore the letter case of A-Z: keys, switches, file-name extensions, "thumbs.db".
#pragma once

#include <string_view>

namespace quivet {

// Other characters than A-Z and a-z must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);

} // namespace quivet
