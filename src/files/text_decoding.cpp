/*
 * Turns the bytes of a text file into UTF-8. A byte order mark selects UTF-8 or UTF-16 decoding.
 * Without a mark the text is read as code page 932: first whole, and if that fails character by
 * character through a halving search that replaces only the undecodable characters with U+FFFD.
 */
#include "files/text_decoding.h"

#include "platform/text_codec.h"

#include <vector>

namespace quivet {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsLeadByte(unsigned char b) {
    // Only such a byte, directly followed by a byte in the trail ranges, is taken as a two-byte
    // character.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Start offsets of the characters of a code page 932 text, and its size as the last entry.
std::vector<std::size_t> CharacterStarts(std::string_view bytes) {
    std::vector<std::size_t> starts;
    std::size_t i = 0;
    while (i < bytes.size()) {
        starts.push_back(i);
        // A lead byte at the end of the text, or one followed by a non-trail byte, counts as a
        // character on its own. For "\x82A" the starts are 0, 1 and 2, since 'A' (0x41) is a trail
        // byte: the pair is one character.
        const bool pair = IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() &&
                          IsTrailByte(static_cast<unsigned char>(bytes[i + 1]));
        i += pair ? 2 : 1;
    }
    // The closing size entry lets starts[last] mark the end of the last character, so a range
    // [first, last) always has an end offset.
    starts.push_back(bytes.size());
    return starts;
}

// Decodes characters [first, last) of `bytes`; a range that fails is halved until the bad characters are
// alone, so a few bad bytes cost a few conversions, not one per character.
void DecodeCharacters(std::string_view bytes, const std::vector<std::size_t>& starts, std::size_t first,
                      std::size_t last, std::string& out) {
    const std::string_view range = bytes.substr(starts[first], starts[last] - starts[first]);
    if (std::optional<std::string> decoded = DecodeCodePage932(range)) {
        out += *decoded;
        return;
    }
    // A single character that still fails gives one U+FFFD, so a bad two-byte pair becomes one
    // replacement, not two.
    if (last - first == 1) {
        out += kReplacement;
        return;
    }
    // With characters [0, 8) and one bad character at 5: [0, 4) decodes at once, and [4, 8) splits
    // into [4, 6), which splits further, and [6, 8). That is a handful of conversions rather than
    // eight.
    const std::size_t middle = first + (last - first) / 2;
    DecodeCharacters(bytes, starts, first, middle, out);
    DecodeCharacters(bytes, starts, middle, last, out);
}

} // namespace

std::string DecodeUtf8Text(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) {
        bytes.remove_prefix(kUtf8Mark.size());
    }
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    // Invalid input is passed through Utf8ToUtf16 and back, so bad sequences become whatever those
    // converters make of them.
    return Utf16ToUtf8(Utf8ToUtf16(bytes));
}

std::string DecodeUtf16Text(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Two bytes form each unit; an odd trailing byte is dropped, so five bytes give two units.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // Little-endian bytes 0x41 0x00 give unit 0x0041; big-endian reads the same bytes as
        // 0x4100.
        units += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return Utf16ToUtf8(units);
}

std::string DecodeLegacyText(std::string_view bytes) {
    if (std::optional<std::string> decoded = DecodeCodePage932(bytes)) {
        return *decoded;
    }
    const std::vector<std::size_t> starts = CharacterStarts(bytes);
    std::string out;
    // starts.size() - 1 is the character count, since the last entry is the size, not a character.
    DecodeCharacters(bytes, starts, 0, starts.size() - 1, out);
    return out;
}

std::string DecodeByByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) {
        // The mark is passed along with the text because DecodeUtf8Text strips it itself.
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
    // Two bytes for the mark, plus two per UTF-16 unit.
    bytes.reserve(2 + units.size() * 2);
    for (const char16_t unit : units) {
        // Low byte first, matching the little-endian FF FE mark at the front.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

} // namespace quivet
