// Turning the bytes of settings and list files into UTF-8 text and back: byte-order marks, UTF-16, code page 932.
#pragma once

#include <string>
#include <string_view>

namespace quivet {

// UTF-8 bytes, a leading byte-order mark skipped; invalid sequences become U+FFFD.
std::string DecodeUtf8Text(std::string_view bytes);
// UTF-16 bytes without their mark; an odd last byte is dropped, unpaired surrogates become U+FFFD.
std::string DecodeUtf16Text(std::string_view bytes, bool bigEndian);
// Code page 932 (Shift_JIS) bytes; a character the code page does not define becomes U+FFFD.
std::string DecodeLegacyText(std::string_view bytes);
// By byte-order mark: UTF-8, UTF-16LE or UTF-16BE; without a mark, code page 932.
std::string DecodeByByteOrderMark(std::string_view bytes);

// FF FE and the text as UTF-16LE.
std::string EncodeUtf16LeWithMark(std::string_view text);

} // namespace quivet
