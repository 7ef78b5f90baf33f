// Code page 932 text that may hold bytes the code page does not define, decoded without failing.
#pragma once

#include <string>
#include <string_view>

namespace quivet {

// Shift_JIS (code page 932) bytes to UTF-8 as the Windows conversion reads them: 0x80, 0xA0 and 0xFD-0xFF are
// U+0080, U+F8F0 and U+F8F1-U+F8F3; a pair of a lead and a second byte that the code page does not define is one
// U+FFFD; a lead byte followed by a byte that cannot be a second byte (or by nothing) is one U+FFFD and the
// byte after it is read on its own.
std::string DecodeCodePage932Lossy(std::string_view bytes);

// The same, and whether every character was defined (no U+FFFD had to stand in).
std::string DecodeCodePage932Lossy(std::string_view bytes, bool& allDefined);

} // namespace quivet
