#include "archive/lzh_header_levels.h"

#include "archive/crc16.h"
#include "archive/dos_date_time.h"
#include "archive/entry_name.h"
#include "archive/little_endian.h"
#include "vocabulary/file_time_conversion.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace quivet {
namespace {

// An extended header is its type byte, its data and the 2-byte size of the next one.
constexpr std::size_t kExtendedFrame = 3;
constexpr std::uint8_t kExtHeaderCrc = 0x00;
constexpr std::uint8_t kExtFileName = 0x01;
constexpr std::uint8_t kExtDirectory = 0x02;
constexpr std::uint8_t kExtWindowsTimes = 0x41;
// Data offset of the last-write FILETIME after the creation FILETIME in a 0x41 header.
constexpr std::size_t kLastWriteOffset = 8;
// Levels 0 and 1: the name length byte and the name that follows it.
constexpr std::size_t kNameLengthOffset = 21;
constexpr std::size_t kNameOffset = 22;
// 9999-12-31 23:59:59.999 UTC as a file time: later ones name no date the calendar holds.
constexpr FileTime kLastFileTime = 2650467743999990000ULL;
constexpr std::int64_t kUnixEpochDay = 25569; // 1970-01-01 in days since 1899-12-30

std::string_view AsText(const std::uint8_t* bytes, std::size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

// Levels 1 and 2 separate directories by the byte 0xFF, which is no character of code page 932.
std::string DecodeSeparatedName(std::string_view bytes) {
    std::string text(bytes.substr(0, bytes.find('\0')));
    std::replace(text.begin(), text.end(), '\xFF', '/');
    return DecodeEntryName(text);
}

void ApplyNameHeader(std::uint8_t type, std::string_view data, std::string& name) {
    if (type == kExtFileName) {
        name = DecodeSeparatedName(data);
    } else if (type == kExtDirectory) {
        name = DecodeSeparatedName(data) + name;
    }
}

std::vector<std::uint8_t> ReadBytesAt(ArchiveStream& stream, std::uint64_t offset, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    stream.Seek(offset);
    stream.Read(bytes.data(), bytes.size());
    return bytes;
}

TDateTime UnixSecondsToDateTime(std::uint32_t seconds) {
    return EncodeDayAndMilliseconds(kUnixEpochDay + seconds / 86400, static_cast<std::int64_t>(seconds % 86400) * 1000);
}

// A FILETIME beyond the calendar counts as no time, so the header's Unix time is used instead.
TDateTime WindowsLastWrite(const std::uint8_t* data, const TimeZone& zone) {
    const FileTime ft = ReadUInt64LE(data + kLastWriteOffset);
    return ft <= kLastFileTime ? FileTimeToLocalDateTime(ft, zone) : 0;
}

// What the extended headers of a level-2 header gave.
struct Level2Extensions {
    std::string name;
    TDateTime stamp = 0;
    std::uint16_t storedCrc = 0;
    std::uint16_t crc = 0;
};

// Walks the chain inside the header bytes; false when a header of the chain does not fit in them or is too short
// for what its type carries. The CRC field is zeroed in place before the CRC runs over it.
bool WalkLevel2Extensions(std::vector<std::uint8_t>& header, std::size_t firstSize, const TimeZone& zone,
                          Level2Extensions& out) {
    std::size_t offset = TLzhHeader2::kSize;
    std::size_t size = firstSize;
    while (size > 0) {
        if (size < kExtendedFrame || size > header.size() - offset) {
            return false;
        }
        std::uint8_t* ext = header.data() + offset;
        const std::size_t dataSize = size - kExtendedFrame;
        const std::uint8_t type = ext[0];
        if (type == kExtHeaderCrc) {
            if (dataSize < 2) {
                return false;
            }
            out.storedCrc = ReadUInt16LE(ext + 1);
            ext[1] = ext[2] = 0;
        } else if (type == kExtWindowsTimes) {
            if (dataSize < kLastWriteOffset + 8) {
                return false;
            }
            out.stamp = WindowsLastWrite(ext + 1, zone);
        } else {
            ApplyNameHeader(type, AsText(ext + 1, dataSize), out.name);
        }
        out.crc = UpdateCrc16(out.crc, ext, size);
        offset += size;
        size = ReadUInt16LE(ext + size - 2);
    }
    // LHA pads a header whose length would end in a zero byte with one more byte, which its CRC covers.
    out.crc = UpdateCrc16(out.crc, header.data() + offset, header.size() - offset);
    return true;
}

// Levels 0 and 1: the base header checked by its 8-bit sum, and the name it holds. nullopt on a failed sum.
std::optional<std::vector<std::uint8_t>> ReadCheckedBaseHeader(ArchiveStream& stream, std::uint64_t start,
                                                               const TLzhHeader2& first) {
    const std::size_t headerSize = first.Length & 0xFF;
    std::vector<std::uint8_t> header = ReadBytesAt(stream, start, headerSize + 2);
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < header.size(); ++i) {
        sum = static_cast<std::uint8_t>(sum + header[i]);
    }
    if (sum != (first.Length >> 8)) {
        return std::nullopt;
    }
    return header;
}

// The name bytes of a level 0 or 1 base header, never beyond the header itself.
std::string_view BaseHeaderName(const std::vector<std::uint8_t>& header) {
    if (header.size() <= kNameOffset) {
        return {};
    }
    const std::size_t length = std::min<std::size_t>(header[kNameLengthOffset], header.size() - kNameOffset);
    return AsText(header.data() + kNameOffset, length);
}

std::uint64_t NextAfterBaseHeader(std::uint64_t start, std::size_t baseSize, const TLzhHeader2& first) {
    return start + baseSize + first.CompressedSize;
}

} // namespace

std::optional<std::uint64_t> ReadLzhLevel2Header(ArchiveStream& stream, std::uint64_t start, TZipHeader& entry,
                                                 const TimeZone& zone) {
    const TLzhHeader2& first = entry.LzhHeader2;
    if (first.Length < TLzhHeader2::kSize) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> header = ReadBytesAt(stream, start, first.Length);
    Level2Extensions ext;
    ext.crc = UpdateCrc16(0, header.data(), TLzhHeader2::kSize);
    if (!WalkLevel2Extensions(header, first.ExtLength, zone, ext) || ext.crc != ext.storedCrc) {
        return std::nullopt;
    }
    entry.DateTime =
        ext.stamp != 0 ? ext.stamp : UtcToLocalDateTime(UnixSecondsToDateTime(first.LastModFileDateTime), zone);
    entry.FileHeader.LastModFileDateTime = DateTimeToDosDateTime(entry.DateTime);
    entry.FileName = std::move(ext.name);
    return start + first.Length + first.CompressedSize;
}

std::optional<std::uint64_t> ReadLzhLevel1Header(ArchiveStream& stream, std::uint64_t start, TZipHeader& entry) {
    const auto header = ReadCheckedBaseHeader(stream, start, entry.LzhHeader2);
    if (!header || header->size() <= kNameOffset) {
        return std::nullopt;
    }
    std::string name = DecodeSeparatedName(BaseHeaderName(*header));
    // The extended headers follow the base header in the file, the first sized by its last two bytes.
    stream.Seek(start + header->size());
    std::size_t size = ReadUInt16LE(header->data() + header->size() - 2);
    while (size > 0) {
        if (size < kExtendedFrame) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> ext(size);
        stream.Read(ext.data(), ext.size());
        ApplyNameHeader(ext[0], AsText(ext.data() + 1, size - kExtendedFrame), name);
        size = ReadUInt16LE(ext.data() + size - 2);
    }
    entry.FileHeader.LastModFileDateTime = entry.LzhHeader2.LastModFileDateTime;
    entry.FileName = std::move(name);
    return NextAfterBaseHeader(start, header->size(), entry.LzhHeader2);
}

std::optional<std::uint64_t> ReadLzhLevel0Header(ArchiveStream& stream, std::uint64_t start, TZipHeader& entry) {
    const auto header = ReadCheckedBaseHeader(stream, start, entry.LzhHeader2);
    if (!header) {
        return std::nullopt;
    }
    std::string name = DecodeEntryName(BaseHeaderName(*header));
    std::replace(name.begin(), name.end(), '\\', '/');
    entry.FileHeader.LastModFileDateTime = entry.LzhHeader2.LastModFileDateTime;
    entry.FileName = std::move(name);
    return NextAfterBaseHeader(start, header->size(), entry.LzhHeader2);
}

} // namespace quivet
