// The date an archive entry gives its archive, and the range of such dates over all entries.
#pragma once

#include "archive/zip_records.h"
#include "vocabulary/date_time.h"

namespace quivet {

// The entry's own time stamp when it has one, else its DOS date-time; throws EConvertError for an invalid one.
TDateTime EntryDate(const TZipHeader& header);

// Oldest and newest entry dates of one archive, compared at millisecond resolution.
struct ArchiveDateRange {
    TDateTime oldest = kAfterLastDay; // no entry date reaches it
    TDateTime newest = 0;

    void Add(TDateTime date);
    bool Empty() const { return newest == 0; }
};

} // namespace quivet
