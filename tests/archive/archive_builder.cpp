/*
 * Builds ZIP and LHA archives in memory for tests, with options that make chosen fields disagree,
 * such as local sizes, offsets, name lengths and header checks. A ZIP is each entry's local
 * header, data and optional descriptor, then a central directory that uses the recorded offsets,
 * then the end record. An LHA archive is each entry's level 0, 1 or 2 header followed by its
 * stored data, and it ends in a zero byte. InsertLevel2Extension edits one level-2 header inside a
 * built archive and recomputes its CRC.
 */
#include "archive_builder.h"

#include <stdexcept>

namespace quivet::test {
namespace {

// Writes the low 16 bits, low byte first, and drops the higher bits.
void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void Set16(std::string& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

std::uint32_t Get16(const std::string& in, std::size_t at) {
    return static_cast<unsigned char>(in[at]) | (static_cast<unsigned char>(in[at + 1]) << 8);
}

std::uint32_t Size32(const std::string& s) {
    return static_cast<std::uint32_t>(s.size());
}

constexpr std::uint32_t kDataDescriptorFlag = 0x0008;

std::uint32_t Flags(const ZipEntrySpec& e) {
    return e.dataDescriptor ? kDataDescriptorFlag : 0;
}

std::string LocalHeader(const ZipEntrySpec& e) {
    std::string h = "PK\x03\x04";
    Put16(h, 10); // version needed
    Put16(h, Flags(e));
    Put16(h, 0); // stored
    Put32(h, e.dosDateTime);
    Put32(h, 0); // CRC-32: never checked by the reader
    // A set localCompressedSize overrides the computed value. With a data descriptor the local
    // sizes are 0, and the real sizes follow the data.
    Put32(h, e.localCompressedSize.value_or(e.dataDescriptor ? 0 : Size32(e.data)));
    Put32(h, e.dataDescriptor ? 0 : Size32(e.data));
    Put16(h, Size32(e.name));
    Put16(h, 0);
    return h + e.name;
}

std::string DataDescriptor(const ZipEntrySpec& e) {
    if (!e.dataDescriptor) {
        return {};
    }
    std::string d = "PK\x07\x08";
    Put32(d, 0);
    Put32(d, Size32(e.data));
    Put32(d, Size32(e.data));
    return d;
}

std::string CentralHeader(const ZipEntrySpec& e, std::uint32_t localOffset) {
    std::string h = "PK\x01\x02";
    Put16(h, 20);
    Put16(h, 10);
    Put16(h, Flags(e));
    Put16(h, 0);
    Put32(h, e.dosDateTime);
    Put32(h, 0);
    Put32(h, Size32(e.data));
    Put32(h, Size32(e.data));
    // With centralNameLengthZero, both the length and the name are left out of the central record.
    Put16(h, e.centralNameLengthZero ? 0 : Size32(e.name));
    Put16(h, 0);
    Put16(h, Size32(e.comment));
    Put16(h, 0);
    Put16(h, 0);
    Put32(h, 0);
    // A set localOffset replaces the real offset of the local header.
    Put32(h, e.localOffset.value_or(localOffset));
    return h + (e.centralNameLengthZero ? std::string() : e.name) + e.comment;
}

// Type, data and the size of the next header, which the caller fills in.
std::string ExtendedHeader(std::uint8_t type, const std::string& data) {
    // The result is one byte longer than the data plus two: "a.txt" gives an 8-byte header.
    std::string h(1, static_cast<char>(type));
    h += data;
    Put16(h, 0);
    return h;
}

// Chains the headers: each one's last two bytes give the size of the next.
std::string Chain(const std::vector<std::string>& headers) {
    std::string out;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        std::string h = headers[i];
        // For headers of 5 and 8 bytes, the first ends in 8 and the last ends in 0.
        Set16(h, h.size() - 2, i + 1 < headers.size() ? Size32(headers[i + 1]) : 0);
        out += h;
    }
    return out;
}

std::vector<std::string> NameHeaders(const LzhEntrySpec& entry, bool withName) {
    std::vector<std::string> headers;
    if (withName) {
        headers.push_back(ExtendedHeader(0x01, entry.name));
    }
    if (!entry.directory.empty()) {
        headers.push_back(ExtendedHeader(0x02, entry.directory));
    }
    for (const auto& ext : entry.extra) {
        headers.push_back(ExtendedHeader(ext.type, ext.data));
    }
    return headers;
}

std::string BaseFields(const LzhEntrySpec& entry, std::uint32_t compressedSize) {
    std::string h = entry.method.substr(0, 5);
    Put32(h, compressedSize);
    Put32(h, Size32(entry.data));
    Put32(h, entry.time);
    // This is the attribute byte, followed by the header level.
    h += '\x20';
    h += static_cast<char>(entry.level);
    return h;
}

std::string Level2Header(const LzhEntrySpec& entry) {
    std::vector<std::string> headers = NameHeaders(entry, true);
    // A CRC header with a two-byte zero placeholder comes first, so InsertLevel2Extension can find
    // its fields at fixed offsets (26 to 30).
    headers.insert(headers.begin(), ExtendedHeader(0x00, std::string(2, '\0')));
    const std::string chain = Chain(headers);
    // These two bytes are reserved for the total header size, which is filled in once the chain is
    // appended.
    std::string h(2, '\0');
    h += BaseFields(entry, Size32(entry.data));
    Put16(h, 0); // data CRC: not used
    h += 'U';    // OS id
    // This is the size of the first extended header, which is always the 5-byte CRC header.
    Put16(h, Size32(headers.front()));
    h += chain;
    Set16(h, 0, Size32(h));
    // The CRC is taken while its own field is still zero. A badCheck flips bits so the check
    // fails.
    Set16(h, 27, ReferenceCrc16(h) ^ (entry.badCheck ? 0x5555u : 0u));
    return h;
}

// Levels 0 and 1: header size in byte 0, the 8-bit sum of the bytes after the first two in byte 1.
std::string SumHeader(std::string body, bool badCheck) {
    unsigned sum = 0;
    for (const char c : body) {
        sum += static_cast<unsigned char>(c);
    }
    std::string h(1, static_cast<char>(body.size()));
    // The size byte and the sum keep only their low 8 bits.
    h += static_cast<char>((sum + (badCheck ? 1 : 0)) & 0xFF);
    return h + body;
}

std::string Level01Header(const LzhEntrySpec& entry) {
    const std::vector<std::string> headers = entry.level == 1 ? NameHeaders(entry, false) : std::vector<std::string>{};
    const std::string chain = Chain(headers);
    // At level 1, the compressed size counts the extended headers as well as the data.
    std::string body = BaseFields(entry, Size32(chain) + Size32(entry.data));
    body += static_cast<char>(entry.name.size());
    body += entry.name;
    Put16(body, 0); // data CRC
    if (entry.level == 1) {
        body += 'U';
        Put16(body, headers.empty() ? 0 : Size32(headers.front()));
    }
    return SumHeader(body, entry.badCheck) + chain;
}

} // namespace

std::string BuildZip(const std::vector<ZipEntrySpec>& entries, const std::string& stub,
                     const std::string& archiveComment) {
    std::string out = stub;
    std::vector<std::uint32_t> offsets;
    for (const auto& e : entries) {
        offsets.push_back(Size32(out));
        out += LocalHeader(e) + e.data + DataDescriptor(e);
    }
    const std::uint32_t centralStart = Size32(out);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out += CentralHeader(entries[i], offsets[i]);
    }
    const std::uint32_t centralSize = Size32(out) - centralStart;
    out += "PK\x05\x06";
    Put16(out, 0);
    Put16(out, 0);
    // This writes the entry count, truncated to 16 bits, for this disk and again for the total.
    Put16(out, Size32(std::string(entries.size(), ' ')));
    Put16(out, Size32(std::string(entries.size(), ' ')));
    Put32(out, centralSize);
    Put32(out, centralStart);
    Put16(out, Size32(archiveComment));
    return out + archiveComment;
}

std::string BuildLzhHeader(const LzhEntrySpec& entry) {
    return (entry.level == 2 ? Level2Header(entry) : Level01Header(entry)) + entry.data;
}

std::string BuildLzh(const std::vector<LzhEntrySpec>& entries) {
    std::string out;
    for (const auto& e : entries) {
        out += BuildLzhHeader(e);
    }
    // A zero header-size byte marks the end of the archive.
    return out + std::string(1, '\0');
}

std::uint16_t ReferenceCrc16(const std::string& bytes) {
    unsigned crc = 0;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // This is a bit-reflected CRC-16 that starts from zero, processed one bit at a time.
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
    }
    return static_cast<std::uint16_t>(crc);
}

std::string InsertLevel2Extension(const std::string& archive, std::size_t offset, const LzhExtendedHeader& ext) {
    std::string header = archive.substr(offset, Get16(archive, offset));
    // This is a level-2 header whose first extended header is the 5-byte CRC header (type 0 at
    // byte 26).
    if (header.size() < 31 || header[26] != '\0' || Get16(header, 24) != 5) {
        throw std::invalid_argument("not a level-2 header that starts with its CRC header");
    }
    // The new header goes right after the CRC header and takes over its link to the rest of the chain.
    std::string added = ExtendedHeader(ext.type, ext.data);
    // The CRC header's next size, at bytes 29 and 30, moves to the new header, and the CRC header
    // then points to the new header.
    Set16(added, added.size() - 2, Get16(header, 29));
    Set16(header, 29, Size32(added));
    header.insert(31, added);
    Set16(header, 0, Size32(header));
    // The CRC field is zeroed before the CRC is computed.
    Set16(header, 27, 0);
    // A length ending in a zero byte is padded, as LHA pads it, so the header stays one the tools accept.
    if ((header.size() & 0xFF) == 0) {
        header += '\0';
        Set16(header, 0, Size32(header));
    }
    Set16(header, 27, ReferenceCrc16(header));
    // The old header is replaced using its original size. The data and any later entries are kept
    // byte for byte.
    return archive.substr(0, offset) + header + archive.substr(offset + Get16(archive, offset));
}

} // namespace quivet::test
