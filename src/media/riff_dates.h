// Dates of RIFF files: a WebP image's EXIF chunk and an AVI film's IDIT chunk.
#pragma once

#include "media/media_date_field.h"
#include "platform/file_system.h"
#include "platform/time_zone.h"

namespace quivet {

// The EXIF dates of the "EXIF" chunk of a RIFF "WEBP" file (its TIFF header with or without "Exif\0\0" before
// it); none for any other file. Raises EStreamReadError on a damaged chunk.
MediaDateFields ReadWebpDates(ByteSource& source, const TimeZone& zone);

// The "IDIT" chunk of a RIFF "AVI " file (in its hdrl list or at the top), a local date written as text:
// "Mon Jan 02 15:04:05 2006" as C's ctime writes it, or "2006:01:02 15:04:05" as EXIF does. None for any
// other file.
MediaDateFields ReadAviDates(ByteSource& source, const TimeZone& zone);

// The IDIT text as a local date; 0 when it is in neither form.
TDateTime AviDateTextToLocal(const std::string& text);

} // namespace quivet
