// TIFF files and the raw formats built on TIFF (CR2, NEF, ARW, DNG, ORF, RW2, PEF, SRW and their kin): the EXIF
// structure starts at the file's first byte.
#pragma once

#include "media/media_date_field.h"
#include "platform/file_system.h"
#include "platform/time_zone.h"

namespace quivet {

// True for the TIFF header "II*\0" / "MM\0*" and the raw variants Olympus "IIRO" / "MMOR" and Panasonic "IIU\0".
bool HasTiffMagic(ByteSource& source);

// The EXIF date fields of the file; none when it does not begin with a TIFF header. Raises EStreamReadError on
// a damaged structure.
MediaDateFields ReadTiffRawDates(ByteSource& source, const TimeZone& zone);

} // namespace quivet
