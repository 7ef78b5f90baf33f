// ReadExifDates: the two dates of a photo, for the engine's photo step.
#pragma once

#include "platform/file_system.h"
#include "vocabulary/date_time.h"

#include <string>

namespace quivet {

struct TExifDates {
    TDateTime CaptureDate = 0; // DateTimeOriginal, when the picture was taken
    TDateTime ImageDate = 0;   // DateTime, when the image was last written
};

// True when the name ends in ".jpg", ".jpeg", ".jpe", ".tif" or ".tiff", in any letter case.
bool HasPhotoExtension(const std::string& path);

// The shooting and image dates of a photo as local dates; both 0 when the name has no photo extension or the
// file gives no readable dates. Never raises.
TExifDates ReadExifDates(ByteOpener& fs, const std::string& path);

} // namespace quivet
