// Code page 932 with undefined characters stepped over one at a time.
#include "platform/legacy_code_page.h"

#include "platform/code_page_win32.h"

namespace quivet {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The bytes of the character at `pos`: a lead byte takes its second byte along when that one could be a
// second byte, so a line break after a stray lead byte survives.
std::size_t CharacterSize(std::string_view bytes, std::size_t pos) {
    return IsLeadByte(static_cast<unsigned char>(bytes[pos])) && pos + 1 < bytes.size() &&
                   IsTrailByte(static_cast<unsigned char>(bytes[pos + 1]))
               ? 2
               : 1;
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
