// Dates of a Fujifilm RAF raw file: the EXIF of the preview JPEG its header points to.
#pragma once

#include "media/media_date_field.h"
#include "platform/file_system.h"
#include "platform/time_zone.h"

namespace quivet {

// None for a file without the "FUJIFILMCCD-RAW " signature, or whose preview holds no readable EXIF.
MediaDateFields ReadRafDates(ByteSource& source, const TimeZone& zone);

} // namespace quivet
