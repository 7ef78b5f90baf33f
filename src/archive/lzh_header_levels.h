// The three LZH header levels: each checks its header, gathers the entry's name and date, and says where the
// next header begins.
#pragma once

#include "archive/archive_stream.h"
#include "archive/zip_records.h"
#include "platform/time_zone.h"

#include <cstdint>
#include <optional>

namespace quivet {

// Each reads the header that begins at `start`, whose first 26 bytes are already in entry.LzhHeader2. On a
// valid header it fills entry's name and dates and returns the offset of the next header; nullopt when the
// header fails its check or would need bytes outside itself.
std::optional<std::uint64_t> ReadLzhLevel2Header(ArchiveStream& stream, std::uint64_t start, TZipHeader& entry,
                                                 const TimeZone& zone);
std::optional<std::uint64_t> ReadLzhLevel1Header(ArchiveStream& stream, std::uint64_t start, TZipHeader& entry);
std::optional<std::uint64_t> ReadLzhLevel0Header(ArchiveStream& stream, std::uint64_t start, TZipHeader& entry);

} // namespace quivet
