#include "archive/zip_examination.h"

#include "archive/entry_name.h"

#include <array>
#include <string>
#include <vector>

namespace quivet {
namespace {

constexpr std::string_view kLocalSignature("PK\x03\x04", 4);
constexpr std::string_view kCentralSignature("PK\x01\x02", 4);

TLocalFileHeader ReadLocalHeader(ArchiveStream& stream) {
    std::array<std::uint8_t, TLocalFileHeader::kSize> bytes{};
    stream.Read(bytes.data(), bytes.size());
    return TLocalFileHeader::FromBytes(bytes.data());
}

// A local header is only passed: the stream moves over its name, extra field and data to where the next
// header should start, so an ordinary archive is crossed without searching its data.
void SkipLocalHeader(ArchiveStream& stream, std::uint64_t offset, TZipHeader& entry) {
    stream.Seek(offset);
    entry.LocalFileHeader = ReadLocalHeader(stream);
    stream.Skip(entry.LocalFileHeader.FileNameLength);
    stream.Skip(entry.LocalFileHeader.ExtraFieldLength);
    stream.Skip(entry.LocalFileHeader.CompressedSize);
}

std::string ReadName(ArchiveStream& stream, std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    stream.Read(bytes.data(), bytes.size());
    return DecodeEntryName({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// True when the central header at `offset` is to be reported; the stream is left at the next central header,
// or just after the 46 bytes read when the header fails its test.
bool ReadCentralHeader(ArchiveStream& stream, std::uint64_t offset, TZipHeader& entry, bool wantEntries) {
    std::array<std::uint8_t, TFileHeader::kSize> bytes{};
    stream.Seek(offset);
    stream.Read(bytes.data(), bytes.size());
    entry.FileHeader = TFileHeader::FromBytes(bytes.data());
    const TFileHeader& h = entry.FileHeader;
    if (h.CentralFileHeaderSignature != TFileHeader::kSignature || h.FileNameLength == 0 || !wantEntries) {
        return false;
    }
    entry.Pos = static_cast<std::int64_t>(offset);
    entry.FileName = ReadName(stream, h.FileNameLength);
    stream.Skip(h.ExtraFieldLength);
    stream.Skip(h.FileCommentLength);
    const std::uint64_t next = stream.Position();
    // The central and local headers are compared in this one point only.
    stream.Seek(h.RelativeOffsetOfLocalHeader);
    entry.LocalFileHeader = ReadLocalHeader(stream);
    stream.Seek(next);
    return entry.LocalFileHeader.LocalFileHeaderSignature == TLocalFileHeader::kSignature;
}

} // namespace

BlockResult ExamineZipBlock(ArchiveStream& stream, const ScanBlock& block, TZipHeader& entry, bool wantEntries) {
    if (const std::size_t local = block.Find(kLocalSignature); local != std::string_view::npos) {
        SkipLocalHeader(stream, block.Start + local, entry);
        return BlockResult::Examined;
    }
    if (const std::size_t central = block.Find(kCentralSignature); central != std::string_view::npos) {
        return ReadCentralHeader(stream, block.Start + central, entry, wantEntries) ? BlockResult::Entry
                                                                                    : BlockResult::Examined;
    }
    return BlockResult::NothingFound;
}

} // namespace quivet
