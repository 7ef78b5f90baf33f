// Code page 932 through MultiByteToWideChar, refusing undefined sequences instead of guessing.
#include "platform/code_page_win32.h"

#include "platform/text_codec.h"

#include <windows.h>

#include <climits>

namespace quivet::win32 {

std::optional<std::string> DecodeCodePage932Strict(std::string_view bytes) {
    // Empty input returns empty text at once, since MultiByteToWideChar treats a zero length as
    // failure.
    if (bytes.empty()) {
        return std::string();
    }
    // The API takes an int length; longer input is refused rather than cut.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    // This first call only measures the UTF-16 length; MB_ERR_INVALID_CHARS makes it fail on any
    // undefined sequence.
    const int needed = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (needed <= 0) {
        return std::nullopt;
    }
    std::u16string wide(static_cast<std::size_t>(needed), u'\0');
    // wchar_t is 16 bits on Windows, so the u16string buffer is written directly.
    if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), length, reinterpret_cast<wchar_t*>(wide.data()),
                            needed) != needed) {
        return std::nullopt;
    }
    return Utf16ToUtf8(wide);
}

} // namespace quivet::win32
