// Code page 932 text that may hold bytes the code page does not define, decoded without failing.
#pragma once

#include <string>
#include <string_view>

namespace quivet {

// Shift_JIS (code page 932) bytes to UTF-8; each character the code page does not define becomes U+FFFD.
std::string DecodeCodePage932Lossy(std::string_view bytes);

} // namespace quivet
