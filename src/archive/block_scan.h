// The block scan shared by the ZIP and LZH readers: 4000-byte blocks searched for headers, with seeks over
// whatever a header says lies between it and the next one.
#pragma once

#include "archive/archive_stream.h"
#include "archive/zip_records.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace quivet {

constexpr std::size_t kScanBlockSize = 4000;
// A header signature cut by a block's end is found whole in the next block, which starts this much earlier.
constexpr std::size_t kScanBlockOverlap = 3;

// Up to kScanBlockSize bytes read at `Start`.
struct ScanBlock {
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
    std::uint64_t Start = 0;

    std::string_view Text() const { return {reinterpret_cast<const char*>(Data), Size}; }
    // Byte index of the first occurrence of `bytes` in the block, or std::string_view::npos.
    std::size_t Find(std::string_view bytes) const { return Text().find(bytes); }
};

enum class BlockResult {
    NothingFound, // the block holds no header of the archive's kind
    Examined,     // a header was looked at but yields no entry
    Entry,        // the entry record is filled and is to be reported
};

// Examines one block with a fresh entry record; leaves the stream where the next block is to begin, except when
// nothing was found, which the scan handles itself.
using BlockExamination = std::function<BlockResult(ArchiveStream& stream, const ScanBlock& block, TZipHeader& entry)>;
using EntryReport = std::function<void(const TZipHeader& entry)>;
using ProgressReport = std::function<void(std::int32_t percent)>;

// Percent of the file passed; a seek beyond the end (a damaged size) counts as the whole file.
std::int32_t ProgressPercent(std::uint64_t position, std::uint64_t size);

// Scans the stream from its start until a read returns nothing. Exceptions of the callbacks pass through.
void RunBlockScan(ArchiveStream& stream, const BlockExamination& examine, const EntryReport& onEntry,
                  const ProgressReport& onProgress);

} // namespace quivet
