// Dates of Matroska and WebM files: the segment information's DateUTC.
#pragma once

#include "media/media_date_field.h"
#include "platform/file_system.h"
#include "platform/time_zone.h"

namespace quivet {

// DateUTC (nanoseconds since 2001-01-01 00:00 UTC) as the capture date; none for a file whose EBML header does
// not name the document type "matroska" or "webm". Raises EStreamReadError on elements that leave the file.
MediaDateFields ReadEbmlDates(ByteSource& source, const TimeZone& zone);

} // namespace quivet
