#include "archive/lzh_examination.h"

#include "archive/lzh_header_levels.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quivet {
namespace {

constexpr std::array<std::string_view, 12> kMethods = {"-lh0-", "-lh1-", "-lh2-", "-lh3-", "-lh4-", "-lh5-",
                                                       "-lh6-", "-lh7-", "-lhd-", "-lzs-", "-lz4-", "-lz5-"};
// The method id starts 2 bytes into a header.
constexpr std::size_t kMethodOffset = 2;

bool IsKnownMethod(std::string_view kind) {
    return std::find(kMethods.begin(), kMethods.end(), kind) != kMethods.end();
}

// Index of the "-l" that may start a method id, unless a "PK" comes first in the block.
std::optional<std::size_t> FindCandidate(const ScanBlock& block) {
    const std::size_t dash = block.Find("-l");
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    // Only a "PK" that starts before the "-l" matters, so the rest of the block need not be searched.
    if (block.Text().substr(0, dash).find("PK") != std::string_view::npos) {
        return std::nullopt;
    }
    return dash;
}

std::optional<std::uint64_t> ReadHeader(ArchiveStream& stream, std::uint64_t start, TZipHeader& entry,
                                        const TimeZone& zone) {
    std::array<std::uint8_t, TLzhHeader2::kSize> bytes{};
    stream.Seek(start);
    stream.Read(bytes.data(), bytes.size());
    entry.LzhHeader2 = TLzhHeader2::FromBytes(bytes.data());
    if (!IsKnownMethod(entry.LzhHeader2.Method())) {
        return std::nullopt;
    }
    switch (entry.LzhHeader2.Level) {
    case 2:
        return ReadLzhLevel2Header(stream, start, entry, zone);
    case 1:
        return ReadLzhLevel1Header(stream, start, entry);
    case 0:
        return ReadLzhLevel0Header(stream, start, entry);
    default:
        return std::nullopt;
    }
}

} // namespace

BlockResult ExamineLzhBlock(ArchiveStream& stream, const ScanBlock& block, TZipHeader& entry, const TimeZone& zone) {
    const auto dash = FindCandidate(block);
    if (!dash) {
        return BlockResult::NothingFound;
    }
    const std::uint64_t methodAt = block.Start + *dash;
    // An "-l" among the first two bytes of the file has no room for a header before it.
    if (methodAt >= kMethodOffset) {
        const std::uint64_t start = methodAt - kMethodOffset;
        const auto next = ReadHeader(stream, start, entry, zone);
        if (next && !entry.FileName.empty()) {
            entry.Pos = static_cast<std::int64_t>(start);
            entry.FileHeader.UncompressedSize = entry.LzhHeader2.UncompressedSize;
            stream.Seek(*next);
            return BlockResult::Entry;
        }
    }
    // A candidate that is no header is never examined again: the search goes on just after its start.
    stream.Seek(methodAt + 1);
    return BlockResult::Examined;
}

} // namespace quivet
