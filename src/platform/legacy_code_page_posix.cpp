// Code page 932 through one iconv conversion, stepping over what it does not define the way Windows does.
#include "platform/legacy_code_page.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace quivet {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Single bytes Windows maps although iconv's table leaves them out: 0x80 to U+0080, 0xA0 and 0xFD-0xFF to the
// private-use U+F8F0-U+F8F3.
std::string_view WindowsOnlyByte(unsigned char b) {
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

// The bytes of the undefined character at `in`: a lead byte takes its second byte along only when that one can
// be a second byte, so "E4 2E" keeps its ".".
std::size_t UndefinedCharacterSize(const char* in, std::size_t left) {
    const auto first = static_cast<unsigned char>(in[0]);
    return IsLeadByte(first) && left >= 2 && IsTrailByte(static_cast<unsigned char>(in[1])) ? 2 : 1;
}

} // namespace

std::string DecodeCodePage932Lossy(std::string_view bytes) {
    bool allDefined = true;
    return DecodeCodePage932Lossy(bytes, allDefined);
}

std::string DecodeCodePage932Lossy(std::string_view bytes, bool& allDefined) {
    allDefined = true;
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (const char c : bytes) {
            out += static_cast<unsigned char>(c) < 0x80 ? std::string_view(&c, 1) : kReplacement;
        }
        allDefined = false;
        return out;
    }
    // At most three UTF-8 bytes per input byte, the replacement included.
    std::vector<char> buffer(bytes.size() * 3 + 16);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (rc != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ (undefined here) or EINVAL (cut off at the end): a Windows-only byte or one replacement.
        const std::string_view mapped = WindowsOnlyByte(static_cast<unsigned char>(*in));
        const std::size_t skip = mapped.empty() ? UndefinedCharacterSize(in, inLeft) : 1;
        out += mapped.empty() ? kReplacement : mapped;
        allDefined = allDefined && !mapped.empty();
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

} // namespace quivet
