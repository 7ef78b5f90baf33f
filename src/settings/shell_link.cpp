/*
 * Extracts a shortcut's target path, working directory and arguments from shell link bytes. Every
 * read goes through the bounded Bytes view, so short or damaged data yields empty fields.
 * ParseShellLink checks the header, skips the target ID list and hands the link information block
 * to LocalTarget. It then passes the offset that follows to ReadStrings. ResolveShortcut reads at
 * most kMaxShortcutBytes of a file and parses them.
 */
#include "settings/shell_link.h"

#include "settings/text_decoding.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace quivet {
namespace {

// Shell link header: HeaderSize 0x4C, then the class identifier 00021401-0000-0000-C000-000000000046.
constexpr std::size_t kHeaderSize = 0x4C;
constexpr std::string_view kLinkClassId{"\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16};
// The flags follow the 4-byte size and the 16-byte class identifier: 4 + 16 = 20.
constexpr std::size_t kLinkFlagsOffset = 20;

// Link flags.
constexpr std::uint32_t kHasLinkTargetIdList = 0x1;
constexpr std::uint32_t kHasLinkInfo = 0x2;
constexpr std::uint32_t kHasName = 0x4;
constexpr std::uint32_t kHasRelativePath = 0x8;
constexpr std::uint32_t kHasWorkingDir = 0x10;
constexpr std::uint32_t kHasArguments = 0x20;
constexpr std::uint32_t kIsUnicode = 0x80;
// With this flag set, the block is still skipped, but its target is left unread.
constexpr std::uint32_t kForceNoLinkInfo = 0x100;

// Link information: offsets inside it, counted from its own start.
constexpr std::size_t kLinkInfoMinSize = 0x1C;
// Headers of at least 0x24 bytes carry the two Unicode offsets read at 28 and 32 (32 + 4 = 36 =
// 0x24).
constexpr std::size_t kLinkInfoUnicodeHeaderSize = 0x24;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;

// A bounded view of the bytes: every read says how much it needs and fails instead of reading past the end.
class Bytes {
public:
    explicit Bytes(std::string_view data) : _data(data) {}

    std::size_t Size() const { return _data.size(); }
    std::optional<std::uint32_t> U16(std::size_t offset) const { return Little(offset, 2); }
    std::optional<std::uint32_t> U32(std::size_t offset) const { return Little(offset, 4); }
    std::optional<std::string_view> Span(std::size_t offset, std::size_t count) const {
        // The test compares count against the room left rather than computing offset + count, so a
        // huge count cannot wrap around and pass.
        if (offset > _data.size() || count > _data.size() - offset) {
            return std::nullopt;
        }
        return _data.substr(offset, count);
    }
    // A string ended by a zero character of `unitSize` bytes (or by the end of the bytes), without the zero.
    std::string_view Terminated(std::size_t offset, std::size_t unitSize) const {
        if (offset >= _data.size()) {
            return {};
        }
        std::size_t end = offset;
        // Steps through whole units only, so a trailing part of a unit is left out. With unitSize
        // 2 and the bytes 'a', 0, 'b', 0, 0, 0 read from offset 0, the result is the first four
        // bytes.
        while (end + unitSize <= _data.size() &&
               _data.substr(end, unitSize).find_first_not_of('\0') != std::string_view::npos) {
            end += unitSize;
        }
        return _data.substr(offset, end - offset);
    }

private:
    std::optional<std::uint32_t> Little(std::size_t offset, std::size_t count) const {
        const std::optional<std::string_view> span = Span(offset, count);
        if (!span) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        // Little-endian: the last byte is shifted in first, so the bytes 4C 00 00 00 give 0x4C.
        for (std::size_t i = count; i-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>((*span)[i]);
        }
        return value;
    }

    std::string_view _data;
};

// The target path inside a link information block (already cut to its own size).
std::string LocalTarget(const Bytes& info) {
    const std::optional<std::uint32_t> headerSize = info.U32(4);
    const std::optional<std::uint32_t> flags = info.U32(8);
    if (!headerSize || !flags || (*flags & kVolumeIdAndLocalBasePath) == 0) {
        return {};
    }
    if (*headerSize >= kLinkInfoUnicodeHeaderSize) {
        // A missing or zero Unicode offset falls through to the code page offsets below.
        const std::uint32_t base = info.U32(28).value_or(0);
        const std::uint32_t suffix = info.U32(32).value_or(0);
        if (base != 0) {
            std::string target = DecodeUtf16Text(info.Terminated(base, 2), false);
            if (suffix != 0) {
                target += DecodeUtf16Text(info.Terminated(suffix, 2), false);
            }
            return target;
        }
    }
    const std::uint32_t base = info.U32(16).value_or(0);
    const std::uint32_t suffix = info.U32(24).value_or(0);
    if (base == 0) {
        return {};
    }
    // Offsets count from the block's start and are bounded by its size, so a string cannot run on
    // into the data after the block.
    std::string target = DecodeLegacyText(info.Terminated(base, 1));
    if (suffix != 0) {
        target += DecodeLegacyText(info.Terminated(suffix, 1));
    }
    return target;
}

// Reads one counted string at `offset`, advancing it; nullopt when the string runs past the end.
std::optional<std::string> CountedString(const Bytes& bytes, std::size_t& offset, bool unicode) {
    const std::optional<std::uint32_t> count = bytes.U16(offset);
    if (!count) {
        return std::nullopt;
    }
    // A Unicode count is in characters: a count of 5 takes 10 bytes, and the offset moves 12 bytes
    // past the count field.
    const std::size_t size = unicode ? *count * 2u : *count;
    const std::optional<std::string_view> text = bytes.Span(offset + 2, size);
    if (!text) {
        return std::nullopt;
    }
    offset += 2 + size;
    return unicode ? DecodeUtf16Text(*text, false) : DecodeLegacyText(*text);
}

void ReadStrings(const Bytes& bytes, std::size_t offset, std::uint32_t flags, ShortcutTarget& target) {
    const bool unicode = (flags & kIsUnicode) != 0;
    // The counted strings follow in this order, each present by its flag.
    const std::uint32_t order[] = {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments};
    for (const std::uint32_t flag : order) {
        if ((flags & flag) == 0) {
            continue;
        }
        std::optional<std::string> text = CountedString(bytes, offset, unicode);
        if (!text) {
            // A damaged string ends the reading; the fields already read are kept.
            return;
        }
        // The name and relative path are read only to move the offset past them.
        if (flag == kHasWorkingDir) {
            target.workingDirectory = std::move(*text);
        } else if (flag == kHasArguments) {
            target.arguments = std::move(*text);
        }
    }
}

} // namespace

ShortcutTarget ParseShellLink(std::string_view data) {
    const Bytes bytes(data);
    ShortcutTarget target;
    // A short buffer makes U32 return nullopt, which never equals kHeaderSize, so this check also
    // rejects truncated data.
    if (bytes.U32(0) != kHeaderSize || bytes.Span(4, kLinkClassId.size()) != kLinkClassId) {
        return target;
    }
    const std::optional<std::uint32_t> flags = bytes.U32(kLinkFlagsOffset);
    if (!flags) {
        return target;
    }
    std::size_t offset = kHeaderSize;
    if ((*flags & kHasLinkTargetIdList) != 0) {
        const std::optional<std::uint32_t> idListSize = bytes.U16(offset);
        if (!idListSize) {
            return target;
        }
        // The ID list is skipped whole: its 16-bit size plus the 2 bytes that hold that size.
        offset += 2 + *idListSize;
    }
    if ((*flags & kHasLinkInfo) != 0) {
        const std::optional<std::uint32_t> infoSize = bytes.U32(offset);
        // The size counts its own four bytes and must cover the fixed header; a block that runs
        // past the data stops the parsing.
        const std::optional<std::string_view> info =
            infoSize && *infoSize >= kLinkInfoMinSize ? bytes.Span(offset, *infoSize) : std::nullopt;
        if (!info) {
            return target;
        }
        if ((*flags & kForceNoLinkInfo) == 0) {
            target.targetPath = LocalTarget(Bytes(*info));
        }
        // Advances past the block even when its target was left unread, so the strings after it
        // are still found.
        offset += *infoSize;
    }
    ReadStrings(bytes, offset, *flags, target);
    return target;
}

ShortcutTarget ResolveShortcut(const std::string& path, FileSystem& files) {
    std::unique_ptr<ByteSource> source = files.OpenBytes(path);
    if (!source) {
        return {};
    }
    // The buffer starts at the smaller of the file size and the cap, then shrinks to the count
    // that ReadAt returns.
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(source->Size(), kMaxShortcutBytes)), '\0');
    bytes.resize(source->ReadAt(0, bytes.data(), bytes.size()));
    return ParseShellLink(bytes);
}

} // namespace quivet
