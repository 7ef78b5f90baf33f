// Code page 932 through MultiByteToWideChar; included by *_win32.cpp only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quivet::win32 {

// Shift_JIS bytes to UTF-8; nullopt when a byte sequence is not defined in code page 932.
std::optional<std::string> DecodeCodePage932Strict(std::string_view bytes);

} // namespace quivet::win32
