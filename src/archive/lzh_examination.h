// How the block scan reads an LZH archive: find a header candidate by its method id, check it, report it.
#pragma once

#include "archive/block_scan.h"
#include "platform/time_zone.h"

namespace quivet {

BlockResult ExamineLzhBlock(ArchiveStream& stream, const ScanBlock& block, TZipHeader& entry, const TimeZone& zone);

} // namespace quivet
