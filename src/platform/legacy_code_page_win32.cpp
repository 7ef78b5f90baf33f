// Code page 932 with undefined characters stepped over one at a time.
#include "platform/legacy_code_page.h"

#include "platform/code_page_win32.h"

#include <windows.h>

namespace quivet {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The bytes of the character at `pos`: a lead byte (as the system knows code page 932) takes its second byte
// along when that one could be a second byte (0x40-0xFC but 0x7F), so a line break after a stray lead byte
// survives.
std::size_t CharacterSize(std::string_view bytes, std::size_t pos) {
    if (!IsDBCSLeadByteEx(932, static_cast<BYTE>(bytes[pos])) || pos + 1 == bytes.size()) {
        return 1;
    }
    const auto second = static_cast<unsigned char>(bytes[pos + 1]);
    return second >= 0x40 && second <= 0xFC && second != 0x7F ? 2 : 1;
}

} // namespace

std::string DecodeCodePage932Lossy(std::string_view bytes) {
    if (auto whole = win32::DecodeCodePage932Strict(bytes)) {
        return *std::move(whole);
    }
    std::string out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t size = CharacterSize(bytes, pos);
        const auto one = win32::DecodeCodePage932Strict(bytes.substr(pos, size));
        out += one ? std::string_view(*one) : kReplacement;
        pos += size;
    }
    return out;
}

} // namespace quivet
