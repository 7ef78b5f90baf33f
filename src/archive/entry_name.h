// Entry names stored in archive headers, decoded from the legacy code page 932 to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quivet {

// The bytes up to the first NUL, decoded from code page 932. A byte sequence that code page does not hold
// becomes U+FFFD, so a name that has bytes never decodes to an empty one.
std::string DecodeEntryName(std::string_view bytes);

} // namespace quivet
