/*
 * Gives a photo's two dates, or zero dates. Only names with a photo extension are opened. A single
 * open is shared by the APP1 check and the EXIF read, and the two date texts go to
 * ExifDatesFromTexts.
 */
#include "exif/exif_dates.h"

#include "exif/exif_date_text.h"
#include "exif/exif_info.h"
#include "vocabulary/text_case.h"

#include <array>
#include <string_view>

namespace quivet {

namespace {} // namespace

bool HasPhotoExtension(const std::string& path) {
    static constexpr std::array<std::string_view, 5> extensions = {".jpg", ".jpeg", ".jpe", ".tif", ".tiff"};
    for (const auto extension : extensions) {
        if (EndsWithIgnoringCase(path, extension)) {
            return true;
        }
    }
    return false;
}

TExifDates ReadExifDates(ByteOpener& fs, const std::string& path) {
    // The name is tested before anything is opened, so other files are never read.
    if (!HasPhotoExtension(path)) {
        return {};
    }
    try {
        // One open serves both the search and the read.
        auto source = fs.OpenBytes(path);
        if (!source) {
            return {};
        }
        ExifStream stream(*source);
        TExifInfo info(fs);
        if (!info.IsExif(stream)) {
            return {};
        }
        info.SetImageFile(path, stream);
        return ExifDatesFromTexts(info.DateTimeOriginalText(), info.DateTimeText());
    } catch (...) {
        return {};
    }
}

} // namespace quivet
