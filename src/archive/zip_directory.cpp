#include "archive/zip_directory.h"

#include "archive/entry_name.h"
#include "archive/little_endian.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace quivet {
namespace {

constexpr std::string_view kLocalSignature("PK\x03\x04", 4);
constexpr std::string_view kCentralSignature("PK\x01\x02", 4);
constexpr std::string_view kEndSignature("PK\x05\x06", 4);
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kMaxCommentLength = 0xFFFF;
// Larger directories (some hundred thousand entries) are left to the block scan, which keeps memory bounded.
constexpr std::uint64_t kMaxDirectorySize = 4u << 20;
constexpr std::uint16_t kDataDescriptorFlag = 0x0008;

using Bytes = std::vector<std::uint8_t>;

std::string_view View(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The bytes from `offset` to the end of the file; empty when they cannot all be read.
Bytes ReadAll(ArchiveStream& stream, std::uint64_t offset, std::uint64_t count) {
    Bytes bytes(static_cast<std::size_t>(count));
    if (count == 0) {
        return bytes; // an empty directory: nothing to read, and no buffer to read into
    }
    stream.Seek(offset);
    if (stream.Read(bytes.data(), bytes.size()) != bytes.size()) {
        bytes.clear();
    }
    return bytes;
}

struct EndRecord {
    std::uint64_t offset = 0;
    std::uint32_t directorySize = 0;
    std::uint32_t directoryOffset = 0;
    std::uint16_t entries = 0;
};

// The end record whose comment reaches exactly to the end of the file. It and its comment must hold no header
// signature, which the block scan would otherwise take for a header.
std::optional<EndRecord> FindEndRecord(ArchiveStream& stream) {
    const std::uint64_t size = stream.Size();
    if (size < kEndRecordSize) {
        return std::nullopt;
    }
    // Most archives carry no comment: the last 22 bytes are enough.
    Bytes tail = ReadAll(stream, size - kEndRecordSize, kEndRecordSize);
    std::size_t at = 0;
    if (tail.empty() || View(tail).substr(0, 4) != kEndSignature || ReadUInt16LE(tail.data() + 20) != 0) {
        const std::uint64_t length = std::min<std::uint64_t>(size, kEndRecordSize + kMaxCommentLength);
        tail = ReadAll(stream, size - length, length);
        at = View(tail).rfind(kEndSignature);
        if (tail.empty() || at == std::string_view::npos || tail.size() - at < kEndRecordSize ||
            tail.size() - at - kEndRecordSize != ReadUInt16LE(tail.data() + at + 20)) {
            return std::nullopt;
        }
    }
    const std::string_view record = View(tail).substr(at);
    if (record.find(kLocalSignature) != std::string_view::npos ||
        record.find(kCentralSignature) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::uint8_t* p = tail.data() + at;
    const std::uint16_t entriesOnDisk = ReadUInt16LE(p + 8);
    EndRecord end;
    end.offset = size - record.size();
    end.entries = ReadUInt16LE(p + 10);
    end.directorySize = ReadUInt32LE(p + 12);
    end.directoryOffset = ReadUInt32LE(p + 16);
    // One disk, and the directory right before the end record (no ZIP64 records between them).
    const bool fits = ReadUInt16LE(p + 4) == 0 && ReadUInt16LE(p + 6) == 0 && entriesOnDisk == end.entries &&
                      std::uint64_t{end.directoryOffset} + end.directorySize == end.offset;
    return fits ? std::optional<EndRecord>(end) : std::nullopt;
}

struct CentralEntry {
    std::size_t at = 0; // within the directory
    TFileHeader header;
};

// The directory's headers in order, when they fill it exactly and each one is one the block scan reports
// (a name length above 0) and moves past as a whole.
std::optional<std::vector<CentralEntry>> ParseDirectory(const Bytes& directory, std::uint16_t count) {
    if (View(directory).find(kLocalSignature) != std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<CentralEntry> entries;
    std::size_t at = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (directory.size() - at < TFileHeader::kSize) {
            return std::nullopt;
        }
        const TFileHeader h = TFileHeader::FromBytes(directory.data() + at);
        if (h.CentralFileHeaderSignature != TFileHeader::kSignature || h.FileNameLength == 0) {
            return std::nullopt;
        }
        entries.push_back({at, h});
        at += TFileHeader::kSize + h.FileNameLength + h.ExtraFieldLength + h.FileCommentLength;
        if (at > directory.size()) {
            return std::nullopt;
        }
    }
    return at == directory.size() ? std::optional(std::move(entries)) : std::nullopt;
}

struct LocalEntry {
    std::uint64_t offset = 0;
    TLocalFileHeader header;
    std::uint32_t centralCompressedSize = 0;

    bool operator<(const LocalEntry& other) const { return offset < other.offset; }
};

// Where the data of the entry ends: the local header's size, or the central header's where the local one is 0.
std::uint64_t DataEnd(const LocalEntry& e) {
    const std::uint32_t size = e.header.CompressedSize != 0 ? e.header.CompressedSize : e.centralCompressedSize;
    return e.offset + TLocalFileHeader::kSize + e.header.FileNameLength + e.header.ExtraFieldLength + size;
}

// Between one entry's data and the next header: nothing, or its data descriptor (with or without signature).
bool GapFits(const LocalEntry& e, std::uint64_t gap) {
    return gap == 0 || ((e.header.GeneralPurposeBitFlag & kDataDescriptorFlag) != 0 && (gap == 12 || gap == 16));
}

// The local headers sorted by offset, when they follow one another from the start of the file to the directory.
std::optional<std::vector<LocalEntry>> ReadLocalChain(ArchiveStream& stream, const std::vector<CentralEntry>& central,
                                                      std::uint64_t directoryOffset) {
    std::vector<LocalEntry> locals;
    locals.reserve(central.size());
    for (const CentralEntry& c : central) {
        locals.push_back({c.header.RelativeOffsetOfLocalHeader, {}, c.header.CompressedSize});
    }
    std::sort(locals.begin(), locals.end());
    std::uint64_t expected = 0;
    for (LocalEntry& e : locals) {
        if (e.offset != expected) {
            return std::nullopt;
        }
        std::array<std::uint8_t, TLocalFileHeader::kSize> bytes{};
        stream.Seek(e.offset);
        if (stream.Read(bytes.data(), bytes.size()) != bytes.size()) {
            return std::nullopt;
        }
        e.header = TLocalFileHeader::FromBytes(bytes.data());
        const std::uint64_t end = DataEnd(e);
        if (e.header.LocalFileHeaderSignature != TLocalFileHeader::kSignature || end > directoryOffset) {
            return std::nullopt;
        }
        // The next header is either right after the data or after a descriptor; the chain decides which.
        const auto next = std::upper_bound(locals.begin(), locals.end(), e);
        const std::uint64_t nextOffset = next != locals.end() ? next->offset : directoryOffset;
        if (nextOffset < end || !GapFits(e, nextOffset - end)) {
            return std::nullopt;
        }
        expected = nextOffset;
    }
    return expected == directoryOffset ? std::optional(std::move(locals)) : std::nullopt;
}

const TLocalFileHeader& LocalAt(const std::vector<LocalEntry>& locals, std::uint64_t offset) {
    LocalEntry key;
    key.offset = offset;
    return std::lower_bound(locals.begin(), locals.end(), key)->header;
}

} // namespace

bool ReadZipDirectory(ArchiveStream& stream, const EntryReport& onEntry, const ProgressReport& onProgress) {
    const auto end = FindEndRecord(stream);
    if (!end || end->directorySize > kMaxDirectorySize) {
        return false;
    }
    const Bytes directory = ReadAll(stream, end->directoryOffset, end->directorySize);
    if (directory.size() != end->directorySize) {
        return false;
    }
    const auto central = ParseDirectory(directory, end->entries);
    if (!central) {
        return false;
    }
    const auto locals = ReadLocalChain(stream, *central, end->directoryOffset);
    if (!locals) {
        return false;
    }
    for (const CentralEntry& c : *central) {
        TZipHeader entry;
        entry.FileHeader = c.header;
        entry.Pos = static_cast<std::int64_t>(end->directoryOffset + c.at);
        entry.FileName = DecodeEntryName(View(directory).substr(c.at + TFileHeader::kSize, c.header.FileNameLength));
        entry.LocalFileHeader = LocalAt(*locals, c.header.RelativeOffsetOfLocalHeader);
        if (onEntry) {
            onEntry(entry);
        }
        if (onProgress) {
            onProgress(ProgressPercent(end->directoryOffset + c.at + TFileHeader::kSize, stream.Size()));
        }
    }
    if (onProgress) {
        onProgress(100);
    }
    return true;
}

} // namespace quivet
