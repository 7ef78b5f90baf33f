#include "archive/entry_name.h"

#include "platform/text_codec.h"

namespace quivet {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Character by character, so that one bad byte costs only its own character.
std::string DecodeLeniently(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t width = IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        const auto decoded = DecodeCodePage932(bytes.substr(i, width));
        out += decoded ? std::string_view(*decoded) : kReplacement;
        i += width;
    }
    return out;
}

} // namespace

std::string DecodeEntryName(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    if (auto decoded = DecodeCodePage932(bytes)) {
        return std::move(*decoded);
    }
    return DecodeLeniently(bytes);
}

} // namespace quivet
