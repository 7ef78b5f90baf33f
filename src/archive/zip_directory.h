// Reading a ZIP archive from its end record and central directory, jumping to each local header instead of
// searching for it.
#pragma once

#include "archive/block_scan.h"

namespace quivet {

// Reads the archive this way only when its records fit together exactly: one end record at the end of the file,
// a central directory just before it whose headers fill it completely, and local headers that follow one another
// from the start of the file up to the directory, each entry's data taking the size its local header gives, or
// the central header's size where the local one is 0 (data written by streaming tools), then its data
// descriptor. For such an archive the block scan would report these same entries; here they cost the end record,
// the directory and 30 bytes at each local header, whatever the size of the data. Returns false, having reported
// nothing, for any other archive, which is left to the block scan. Exceptions of the callbacks pass through.
bool ReadZipDirectory(ArchiveStream& stream, const EntryReport& onEntry, const ProgressReport& onProgress);

} // namespace quivet
