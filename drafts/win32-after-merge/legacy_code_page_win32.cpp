// Code page 932 through MultiByteToWideChar (which maps 0x80, 0xA0 and 0xFD-0xFF itself), undefined characters
// stepped over one at a time.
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

// The bytes of the character at `pos`: a lead byte takes its second byte along only when that one can be a
// second byte, so "E4 2E" keeps its ".".
std::size_t CharacterSize(std::string_view bytes, std::size_t pos) {
    return IsLeadByte(static_cast<unsigned char>(bytes[pos])) && pos + 1 < bytes.size() &&
                   IsTrailByte(static_cast<unsigned char>(bytes[pos + 1]))
               ? 2
               : 1;
}

} // namespace

std::string DecodeCodePage932Lossy(std::string_view bytes) {
    bool allDefined = true;
    return DecodeCodePage932Lossy(bytes, allDefined);
}

std::string DecodeCodePage932Lossy(std::string_view bytes, bool& allDefined) {
    allDefined = true;
    if (auto whole = win32::DecodeCodePage932Strict(bytes)) {
        return *std::move(whole);
    }
    std::string out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t size = CharacterSize(bytes, pos);
        const auto one = win32::DecodeCodePage932Strict(bytes.substr(pos, size));
        out += one ? std::string_view(*one) : kReplacement;
        allDefined = allDefined && one.has_value();
        pos += size;
    }
    return out;
}

} // namespace quivet
