// A whole TIFF structure as a photo carries it: the header, IFD0 and the IFDs its pointer tags reach.
#pragma once

#include "exif/exif_entry.h"
#include "exif/exif_stream.h"

#include <cstdint>
#include <span>

namespace quivet {

// Reads the TIFF structure whose header lies at `cardinalPoint` of the stream: IFD0 as `firstIfd` into
// `entries`, then the Exif, GPS and Interoperability IFDs its pointers reach, then IFD1 (IFD0's next IFD) into
// `thumbnailEntries` and an Exif IFD that IFD1 points to into `entries`. The magic number after the byte order is
// not compared, so TIFF-based raw formats with their own magic read alike. With `keptTags` given, only those
// tags are kept (the pointer tags must be among them for their IFDs to be read). Returns the byte-order mark as
// stored ("II" 0x4949 is little-endian, anything else big-endian). Raises EStreamReadError on a structure that
// leaves the stream.
std::uint16_t ReadTiffStructure(ExifStream& stream, std::uint64_t cardinalPoint, TEntryItems& entries,
                                TEntryItems& thumbnailEntries, TExifIFD firstIfd = TExifIFD::eiTIFF,
                                std::span<const std::uint16_t> keptTags = {});

} // namespace quivet
