// Dates of a PNG image: its "eXIf" chunk.
#pragma once

#include "media/media_date_field.h"
#include "platform/file_system.h"
#include "platform/time_zone.h"

namespace quivet {

// The EXIF dates of the "eXIf" chunk, looked for before the first "IDAT" chunk (where the PNG extension puts
// it); none for a file without the PNG signature. Raises EStreamReadError on a damaged chunk.
MediaDateFields ReadPngDates(ByteSource& source, const TimeZone& zone);

} // namespace quivet
