/*
 * Reduces the found date fields to one capture and image pair, taken from the first field group
 * that holds any nonzero date.
 */
#include "media/media_date_field.h"

namespace quivet {

namespace {

TDateTime FirstDate(const MediaDateFields& fields, int group, MediaDateRole role) {
    for (const MediaDateField& field : fields) {
        if (field.group == group && field.role == role && field.local != 0) {
            return field.local;
        }
    }
    return 0;
}

} // namespace

TExifDates ResolveMediaDates(const MediaDateFields& fields) {
    for (const MediaDateField& field : fields) {
        if (field.local == 0) {
            continue;
        }
        const TDateTime capture = FirstDate(fields, field.group, MediaDateRole::Capture);
        const TDateTime image = FirstDate(fields, field.group, MediaDateRole::Image);
        // When the group has only a capture date, that date fills both slots; the same holds for
        // an image date alone.
        return {capture != 0 ? capture : image, image != 0 ? image : capture};
    }
    return {};
}

} // namespace quivet
