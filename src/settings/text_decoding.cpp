/*
 * Turns file bytes into UTF-8 strings and back, choosing the decoding by a leading byte-order
 * mark. Valid UTF-8 passes through unchanged and invalid UTF-8 goes through UTF-16 and back.
 * UTF-16 is assembled from byte pairs in the given order, and unmarked bytes go to the
 * code-page-932 decoder. Writing produces UTF-16LE preceded by its mark.
 */
#include "settings/text_decoding.h"

#include "platform/legacy_code_page.h"
#include "platform/text_codec.h"

namespace quivet {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

} // namespace

std::string DecodeUtf8Text(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) {
        bytes.remove_prefix(kUtf8Mark.size());
    }
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    // The round trip lets the codec's handling of bad sequences produce text that is valid UTF-8.
    return Utf16ToUtf8(Utf8ToUtf16(bytes));
}

std::string DecodeUtf16Text(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Stopping at i + 1 < size leaves out an unpaired last byte, so five bytes give two units.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return Utf16ToUtf8(units);
}

std::string DecodeLegacyText(std::string_view bytes) {
    return DecodeCodePage932Lossy(bytes);
}

std::string DecodeByByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) {
        return DecodeUtf8Text(bytes);
    }
    if (bytes.starts_with(kUtf16LeMark)) {
        return DecodeUtf16Text(bytes.substr(kUtf16LeMark.size()), false);
    }
    if (bytes.starts_with(kUtf16BeMark)) {
        return DecodeUtf16Text(bytes.substr(kUtf16BeMark.size()), true);
    }
    return DecodeLegacyText(bytes);
}

std::string EncodeUtf16LeWithMark(std::string_view text) {
    const std::u16string units = Utf8ToUtf16(text);
    std::string bytes(kUtf16LeMark);
    bytes.reserve(2 + units.size() * 2);
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

} // namespace quivet
