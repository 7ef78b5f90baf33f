// The dates of a QuickTime or MP4 movie box: Apple's creation date key and the movie header's two times.
#pragma once

#include "exif/exif_stream.h"
#include "media/iso_box_walker.h"
#include "media/media_date_field.h"
#include "platform/time_zone.h"

namespace quivet {

// Appends, in this order, "com.apple.quicktime.creationdate" (moov/meta keys and ilst; ISO 8601 with its
// offset) and the movie header's creation time as capture dates, and its modification time as the image date.
// The movie header counts seconds since 1904-01-01 00:00 UTC; 0 stands for no date.
void AppendMovieDateFields(ExifStream& stream, const IsoBox& moov, const TimeZone& zone, int group,
                           MediaDateFields& fields);

} // namespace quivet
