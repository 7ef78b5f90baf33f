// How the block scan reads a ZIP archive: hop over local headers, report each central directory header.
#pragma once

#include "archive/block_scan.h"

namespace quivet {

// `wantEntries` false (no one listens) leaves central headers unread, as if their test had failed.
BlockResult ExamineZipBlock(ArchiveStream& stream, const ScanBlock& block, TZipHeader& entry, bool wantEntries);

} // namespace quivet
