// ReadMediaDates: the two dates of a photo or film in the formats beyond JPEG, for the engine's photo step and
// quivet-cli --inspect. A file is known by its name's extension and must then show its format's signature;
// a file that does not, or that is damaged, has no dates and is never an error.
#pragma once

#include "exif/exif_dates.h"
#include "media/media_date_field.h"
#include "platform/file_system.h"
#include "platform/time_zone.h"

#include <string>

namespace quivet {

// True when the name ends, in any letter case, in an extension of a format read here: TIFF and the raw formats
// built on it (".tif", ".tiff", ".cr2", ".nef", ".nrw", ".arw", ".sr2", ".srf", ".dng", ".orf", ".rw2", ".rwl",
// ".pef", ".srw", ".erf", ".3fr", ".iiq", ".mef", ".mos", ".kdc", ".dcr"), ".raf", HEIF (".heic", ".heif",
// ".hif", ".avif"), ".cr3", movies (".mp4", ".m4v", ".mov", ".3gp", ".3g2"), ".png", ".webp", ".jxl", ".avi",
// ".mkv", ".webm".
bool HasMediaExtension(const std::string& path);

// Every date field the file carries, in the order they are weighed (see ResolveMediaDates); empty when the
// name has no media extension, the file does not open, does not show its format's signature or is damaged.
MediaDateFields InspectMediaDates(ByteOpener& fs, const std::string& path, const TimeZone& zone);

// The capture ("original") and image ("modified") dates as local dates, each 0 when missing; a file that
// carries only one of them gives it for both. Never raises.
TExifDates ReadMediaDates(ByteOpener& fs, const std::string& path, const TimeZone& zone);

} // namespace quivet
