// The byte classes of code page 932 that both decoders step by, and the single bytes only Windows maps.
#pragma once

#include <string_view>

namespace quivet::cp932 {

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

inline bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

inline bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Single bytes Windows maps although the published table leaves them out: 0x80 to U+0080, 0xA0 and 0xFD-0xFF
// to the private-use U+F8F0-U+F8F3.
inline std::string_view WindowsOnlyByte(unsigned char b) {
    switch (b) {
    case 0x80:
        return "\xC2\x80";
    case 0xA0:
        return "\xEF\xA3\xB0";
    case 0xFD:
        return "\xEF\xA3\xB1";
    case 0xFE:
        return "\xEF\xA3\xB2";
    case 0xFF:
        return "\xEF\xA3\xB3";
    default:
        return {};
    }
}

// The bytes of the character at `in`: a lead byte takes its second byte along only when that one can be a
// second byte, so "E4 2E" keeps its ".".
inline std::size_t CharacterSize(const char* in, std::size_t left) {
    const auto first = static_cast<unsigned char>(in[0]);
    return IsLeadByte(first) && left >= 2 && IsTrailByte(static_cast<unsigned char>(in[1])) ? 2 : 1;
}

} // namespace quivet::cp932
