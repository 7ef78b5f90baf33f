// Dates of the ISO base media family: HEIF images (HEIC, HEIF, HIF, AVIF), Canon CR3, QuickTime and MP4 movies
// (MOV, MP4, M4V, 3GP, 3G2) and the JPEG XL container.
#pragma once

#include "media/media_date_field.h"
#include "platform/file_system.h"
#include "platform/time_zone.h"

namespace quivet {

// The date fields of a movie or HEIF file: EXIF dates (a HEIF "Exif" item, a CR3's CMT1 and CMT2 boxes) in the
// first group, movie dates (see movie_dates.h) in the second. None when the file does not begin with a box of
// this family. Raises EStreamReadError on boxes that leave the file.
MediaDateFields ReadIsoMediaDates(ByteSource& source, const TimeZone& zone);

// The EXIF dates of a JPEG XL container's "Exif" box; none without the container's signature box. A bare JPEG
// XL code stream carries no EXIF, and compressed ("brob") boxes are not opened.
MediaDateFields ReadJpegXlDates(ByteSource& source, const TimeZone& zone);

} // namespace quivet
