// One date a media file carries, as found: the field's name, its stored form and the local date it stands for.
#pragma once

#include "exif/exif_dates.h"
#include "vocabulary/date_time.h"

#include <string>
#include <vector>

namespace quivet {

// Which of the engine's two dates a field gives.
enum class MediaDateRole {
    Capture, // when the picture or film was taken ("original")
    Image,   // when the image was last written ("modified")
};

struct MediaDateField {
    std::string name;    // e.g. "DateTimeOriginal", "mvhd creation_time", "com.apple.quicktime.creationdate"
    std::string raw;     // the stored value as text, an offset field beside it appended after a blank
    TDateTime local = 0; // the machine's local date it stands for; 0 when the value gives no date
    MediaDateRole role = MediaDateRole::Capture;
    // Fields of one source (one TIFF structure, one movie header) share a group; lower groups are preferred.
    int group = 0;
};

using MediaDateFields = std::vector<MediaDateField>;

// The engine's pair from the fields found: the first group holding any date gives both; within it the first
// capture and the first image field with a date; when it holds only one of the two, that date plays both.
TExifDates ResolveMediaDates(const MediaDateFields& fields);

} // namespace quivet
