// The header records of ZIP and LZH archives as the entry reader reads them, and the entry record it reports.
#pragma once

#include "vocabulary/date_time.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quivet {

// The two 16-bit halves of a DOS date-time value as stored in a ZIP header: time first, then date.
struct TLastModFile {
    std::uint16_t Time = 0;
    std::uint16_t Date = 0;

    static TLastModFile FromValue(std::uint32_t value);
    // Date in the high word, time in the low word.
    std::uint32_t Value() const { return (static_cast<std::uint32_t>(Date) << 16) | Time; }
};

// The local file header that precedes each entry's data.
struct TLocalFileHeader {
    static constexpr std::size_t kSize = 30;
    static constexpr std::uint32_t kSignature = 0x04034B50; // "PK", 3, 4

    std::uint32_t LocalFileHeaderSignature = 0;
    std::uint16_t VersionNeededToExtract = 0;
    std::uint16_t GeneralPurposeBitFlag = 0;
    std::uint16_t CompressionMethod = 0;
    std::uint32_t LastModFileDateTime = 0; // DOS date-time value
    std::uint32_t CRC32 = 0;
    std::uint32_t CompressedSize = 0;
    std::uint32_t UncompressedSize = 0;
    std::uint16_t FileNameLength = 0;
    std::uint16_t ExtraFieldLength = 0;

    // `bytes` holds kSize bytes.
    static TLocalFileHeader FromBytes(const std::uint8_t* bytes);
};

// The central directory header of one entry.
struct TFileHeader {
    static constexpr std::size_t kSize = 46;
    static constexpr std::uint32_t kSignature = 0x02014B50; // "PK", 1, 2

    std::uint32_t CentralFileHeaderSignature = 0;
    std::uint16_t VersionMadeBy = 0;
    std::uint16_t VersionNeededToExtract = 0;
    std::uint16_t GeneralPurposeBitFlag = 0;
    std::uint16_t CompressionMethod = 0;
    std::uint32_t LastModFileDateTime = 0; // DOS date-time value
    std::uint32_t CRC32 = 0;
    std::uint32_t CompressedSize = 0;
    std::uint32_t UncompressedSize = 0;
    std::uint16_t FileNameLength = 0;
    std::uint16_t ExtraFieldLength = 0;
    std::uint16_t FileCommentLength = 0;
    std::uint16_t DiskNumberStart = 0;
    std::uint16_t InternalFileAttributes = 0;
    std::uint32_t ExternalFileAttributes = 0;
    std::uint32_t RelativeOffsetOfLocalHeader = 0;

    // `bytes` holds kSize bytes.
    static TFileHeader FromBytes(const std::uint8_t* bytes);
};

// The first 26 bytes of an LZH header, named after the level-2 layout. For levels 0 and 1 the low byte of
// `Length` is the header size, its high byte the checksum, and the name length sits in the low byte of `CRC16`.
struct TLzhHeader2 {
    static constexpr std::size_t kSize = 26;

    std::uint16_t Length = 0;
    std::array<char, 5> Kind{};
    std::uint32_t CompressedSize = 0;
    std::uint32_t UncompressedSize = 0;
    std::uint32_t LastModFileDateTime = 0; // level 2: Unix seconds; levels 0 and 1: DOS date-time value
    std::uint8_t Filler = 0;
    std::uint8_t Level = 0;
    std::uint16_t CRC16 = 0;
    std::uint8_t OS = 0;
    std::uint16_t ExtLength = 0;

    // `bytes` holds kSize bytes.
    static TLzhHeader2 FromBytes(const std::uint8_t* bytes);
    std::string_view Method() const { return {Kind.data(), Kind.size()}; }
};

// One archive entry as reported to the reader's owner. Every field is zero (strings empty) unless the entry's
// format sets it.
struct TZipHeader {
    TLocalFileHeader LocalFileHeader;
    TFileHeader FileHeader;
    std::int64_t Pos = 0;   // file offset of the central header (ZIP) or of the header (LZH)
    std::string FileName;   // entry name in UTF-8, decoded from code page 932
    TDateTime DateTime = 0; // LZH level 2: the entry's local time; otherwise 0
    TLzhHeader2 LzhHeader2;
};

} // namespace quivet
