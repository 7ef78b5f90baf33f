// Builds shortcut (".lnk") bytes for tests: header, optional item list, link information and strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quivet::test {

// Each optional part that is set adds its flag bit and its block to the built link, and each unset
// part is left out.
struct ShellLinkParts {
    std::optional<std::string> idList;             // raw item list bytes
    std::optional<std::string> ansiBasePath;       // code page bytes of the local base path
    std::optional<std::u16string> unicodeBasePath; // written with the larger link information header
    std::string ansiSuffix;
    std::u16string unicodeSuffix;
    std::optional<std::u16string> workingDirectory;
    std::optional<std::u16string> arguments;
    bool forceNoLinkInfo = false;
};

// Writes the low 16 bits in little-endian order: 0x1234 gives the bytes 0x34 then 0x12, and higher
// bits are dropped.
inline void PutU16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

inline void PutU32(std::string& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Writes each UTF-16 unit in little-endian order. Link information strings take a zero terminator,
// while counted strings are written without one.
inline std::string Utf16Bytes(const std::u16string& text, bool terminated) {
    std::string out;
    for (const char16_t unit : text) {
        PutU16(out, unit);
    }
    if (terminated) {
        PutU16(out, 0);
    }
    return out;
}

// The header is 0x1C bytes, or 0x24 when a Unicode base path adds two more offsets. Each offset
// counts from the start of the link information. Without Unicode, the 16-byte volume block sits at
// 0x1C and the base path starts at 0x2C.
inline std::string LinkInfoBytes(const ShellLinkParts& parts) {
    const bool unicode = parts.unicodeBasePath.has_value();
    const std::uint32_t headerSize = unicode ? 0x24 : 0x1C;
    const std::string volumeId = std::string("\x10\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x10\x00\x00\x00", 16);
    std::string body = volumeId;
    const std::uint32_t volumeOffset = headerSize;
    const std::uint32_t baseOffset = headerSize + static_cast<std::uint32_t>(body.size());
    // A missing ANSI base path still writes its terminating zero, so the suffix offset stays
    // valid.
    body += parts.ansiBasePath.value_or("") + std::string(1, '\0');
    const std::uint32_t suffixOffset = headerSize + static_cast<std::uint32_t>(body.size());
    body += parts.ansiSuffix + std::string(1, '\0');
    std::uint32_t unicodeBaseOffset = 0;
    std::uint32_t unicodeSuffixOffset = 0;
    if (unicode) {
        unicodeBaseOffset = headerSize + static_cast<std::uint32_t>(body.size());
        body += Utf16Bytes(*parts.unicodeBasePath, true);
        unicodeSuffixOffset = headerSize + static_cast<std::uint32_t>(body.size());
        body += Utf16Bytes(parts.unicodeSuffix, true);
    }
    std::string info;
    // The first field is the total size of header plus body, the second the header size.
    PutU32(info, headerSize + static_cast<std::uint32_t>(body.size()));
    PutU32(info, headerSize);
    PutU32(info, 1); // volume identifier and local base path present
    PutU32(info, volumeOffset);
    PutU32(info, baseOffset);
    PutU32(info, 0); // no network link
    PutU32(info, suffixOffset);
    if (unicode) {
        PutU32(info, unicodeBaseOffset);
        PutU32(info, unicodeSuffixOffset);
    }
    return info + body;
}

// The header is 0x4C bytes, with the flags at offset 0x14, after the size and the 16 class bytes,
// and zero padding after them. Link information follows the item list whenever a base path is set,
// even with forceNoLinkInfo. In that case only flag 0x100 tells the reader to ignore it.
inline std::string ShellLinkBytes(const ShellLinkParts& parts) {
    std::uint32_t flags = 0x80; // strings in UTF-16
    flags |= parts.idList ? 0x1 : 0;
    flags |= (parts.ansiBasePath || parts.unicodeBasePath) ? 0x2 : 0;
    flags |= parts.workingDirectory ? 0x10 : 0;
    flags |= parts.arguments ? 0x20 : 0;
    flags |= parts.forceNoLinkInfo ? 0x100 : 0;
    std::string out;
    PutU32(out, 0x4C);
    out += std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
    PutU32(out, flags);
    out += std::string(0x4C - out.size(), '\0');
    if (parts.idList) {
        // The item list is prefixed by its byte count as 16 bits, so a reader can skip it whole.
        PutU16(out, static_cast<std::uint32_t>(parts.idList->size()));
        out += *parts.idList;
    }
    if (flags & 0x2) {
        out += LinkInfoBytes(parts);
    }
    // The working directory comes before the arguments. Each is prefixed by its count of UTF-16
    // units rather than bytes, with no terminator.
    for (const auto& text : {parts.workingDirectory, parts.arguments}) {
        if (text) {
            PutU16(out, static_cast<std::uint32_t>(text->size()));
            out += Utf16Bytes(*text, false);
        }
    }
    return out;
}

} // namespace quivet::test
