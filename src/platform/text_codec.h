// Conversions between the text encodings of stored files: UTF-8, UTF-16 and the legacy code page 932.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quivet {

// Shift_JIS (code page 932) bytes to UTF-8; nullopt when the bytes are not valid in that code page.
std::optional<std::string> DecodeCodePage932(std::string_view bytes);

// UTF-16 code units (host order) to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

} // namespace quivet
