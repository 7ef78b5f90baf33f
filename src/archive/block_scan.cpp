/*
 * Computes progress percentages and runs the block scan loop: each block is read at the stream
 * position, handed to the examiner, its entry reported, then progress reported. When nothing is
 * found, the next block starts just before this one's end.
 */
#include "archive/block_scan.h"

#include <algorithm>
#include <array>

namespace quivet {
std::int32_t ProgressPercent(std::uint64_t position, std::uint64_t size) {
    if (size == 0) {
        // An empty file counts as fully passed.
        return 100;
    }
    // E.g. 2000 of 8000 gives 25; a position past the end clamps to 100.
    return static_cast<std::int32_t>(std::min(position, size) * 100 / size);
}

void RunBlockScan(ArchiveStream& stream, const BlockExamination& examine, const EntryReport& onEntry,
                  const ProgressReport& onProgress) {
    std::array<std::uint8_t, kScanBlockSize> buffer{};
    stream.Seek(0);
    for (;;) {
        ScanBlock block;
        block.Start = stream.Position();
        block.Size = stream.Read(buffer.data(), buffer.size());
        block.Data = buffer.data();
        if (block.Size == 0) {
            return;
        }
        TZipHeader entry;
        const BlockResult result = examine(stream, block, entry);
        if (result == BlockResult::NothingFound) {
            // A short block with nothing in it means the end of the file was reached.
            if (block.Size < kScanBlockSize) {
                return;
            }
            // E.g. a block at 0 is followed by one at 3997, catching a signature split over the
            // boundary.
            stream.Seek(block.Start + kScanBlockSize - kScanBlockOverlap);
        } else if (result == BlockResult::Entry && onEntry) {
            onEntry(entry);
        }
        if (onProgress) {
            onProgress(ProgressPercent(stream.Position(), stream.Size()));
        }
    }
}

} // namespace quivet
