/*
 * An archive entry's date is picked here, and each date widens the archive's oldest-to-newest
 * range.
 */
#include "engine/archive_dates.h"

#include "archive/dos_date_time.h"

namespace quivet {

TDateTime EntryDate(const TZipHeader& header) {
    // A DateTime of 0 means the entry has no own stamp, so the DOS field is decoded instead.
    return header.DateTime != 0 ? header.DateTime : DosDateTimeToDateTime(header.FileHeader.LastModFileDateTime);
}

void ArchiveDateRange::Add(TDateTime date) {
    if (IsEarlier(date, oldest)) {
        oldest = date;
    }
    if (IsLater(date, newest)) {
        newest = date;
    }
}

} // namespace quivet
