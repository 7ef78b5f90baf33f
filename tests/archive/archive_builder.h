// Archive bytes built by the tests, with the faults a test needs written into chosen header fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quivet::test {

// 2021-01-15 13:45:30 as a DOS date-time value.
constexpr std::uint32_t kDos20210115 = ((41u * 512 + 1 * 32 + 15) << 16) | (13u * 2048 + 45 * 32 + 15);

struct ZipEntrySpec {
    ZipEntrySpec(std::string entryName, std::string entryData, std::uint32_t dos = kDos20210115)
        : name(std::move(entryName)), data(std::move(entryData)), dosDateTime(dos) {}

    std::string name;
    std::string data;
    std::uint32_t dosDateTime = kDos20210115;
    // What the local header claims as compressed size (0 for a data descriptor); the data's size when unset.
    std::optional<std::uint32_t> localCompressedSize;
    // Where the central header says the local header is; the real offset when unset.
    std::optional<std::uint32_t> localOffset;
    bool centralNameLengthZero = false;
    std::string comment;
    // As streaming tools write an entry: the data-descriptor flag, sizes 0 in the local header, and the sizes
    // in a signed descriptor after the data.
    bool dataDescriptor = false;
};

// Local headers (after `stub`), central directory and end record (with `archiveComment`), stored without
// compression.
std::string BuildZip(const std::vector<ZipEntrySpec>& entries, const std::string& stub = {},
                     const std::string& archiveComment = {});

struct LzhExtendedHeader {
    std::uint8_t type = 0;
    std::string data;
};

struct LzhEntrySpec {
    int level = 2;
    std::string method = "-lh0-";
    std::string name;       // level 2: the 0x01 header; levels 0 and 1: the base header's name
    std::string directory;  // levels 1 and 2: a 0x02 header when not empty ("\xFF" separates its parts)
    std::uint32_t time = 0; // level 2: Unix seconds; levels 0 and 1: DOS date-time value
    std::string data;
    std::vector<LzhExtendedHeader> extra; // levels 1 and 2, after the name headers
    bool badCheck = false;                // store a wrong checksum (levels 0, 1) or header CRC (level 2)
};

// One header with its data.
std::string BuildLzhHeader(const LzhEntrySpec& entry);
// Headers one after another, ended by the zero byte of an ordinary archive.
std::string BuildLzh(const std::vector<LzhEntrySpec>& entries);

// CRC-16/ARC computed bit by bit, independent of the reader's table.
std::uint16_t ReferenceCrc16(const std::string& bytes);

// Inserts an extended header after the CRC header of the level-2 header at `offset` of `archive`, and mends its
// length and CRC; the way a 0x41 header is added by hand to an archive a tool wrote.
std::string InsertLevel2Extension(const std::string& archive, std::size_t offset, const LzhExtendedHeader& ext);

} // namespace quivet::test
