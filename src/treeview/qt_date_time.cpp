/*
 * Converts between engine dates and QDateTime field by field through DecodeDateTime and
 * EncodeDateTime, so no time zone is applied. Invalid or unencodable values become 0.
 */
#include "treeview/qt_date_time.h"

namespace quivet {

QDateTime ToQDateTime(TDateTime t) {
    const DateTimeFields f = DecodeDateTime(t);
    return {QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second, f.millisecond)};
}

TDateTime FromQDateTime(const QDateTime& value) {
    if (!value.isValid()) {
        return 0;
    }
    const QDate date = value.date();
    const QTime time = value.time();
    return EncodeDateTime(
               {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec()})
        .value_or(0);
}

} // namespace quivet
