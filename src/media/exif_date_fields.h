// The date fields of an EXIF (TIFF) structure found inside a media file, with their offset tags.
#pragma once

#include "exif/exif_entry.h"
#include "exif/exif_stream.h"
#include "media/byte_range_source.h"
#include "media/media_date_field.h"
#include "platform/time_zone.h"

#include <cstdint>

namespace quivet {

// Reads only the date tags (and the pointers to their IFDs) of the TIFF structure at `cardinalPoint`: IFD0 as
// `firstIfd` (CR3 stores the Exif IFD as a TIFF structure of its own). Raises EStreamReadError on damage.
TEntryItems ReadTiffDateEntries(ExifStream& stream, std::uint64_t cardinalPoint, TExifIFD firstIfd = TExifIFD::eiTIFF);

// DateTimeOriginal (Exif IFD, with OffsetTimeOriginal 0x9011) as the capture date and DateTime (IFD0, with
// OffsetTime 0x9010) as the image date, each appended when present.
void AppendExifDateFields(const TEntryItems& entries, const TimeZone& zone, int group, MediaDateFields& fields);

// The date fields of a TIFF structure stored as one item of a file (a box, a chunk): the item's bytes begin
// with the TIFF header, or with "Exif\0\0" and then the header. Raises EStreamReadError on damage.
void AppendEmbeddedExifFields(ByteSource& whole, const ByteExtent& item, TExifIFD firstIfd, const TimeZone& zone,
                              int group, MediaDateFields& fields);

} // namespace quivet
