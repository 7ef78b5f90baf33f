// Better dates for single files before they count for their folder: from their names, photos and archives.
#include "engine/name_date.h"
#include "engine/path_arithmetic.h"
#include "engine/quivet.h"

namespace quivet {

bool TQuivet::StampDateFromFileName(const std::string& file) {
    const auto date = DateFromFileName(NameOfPath(file));
    if (!date) {
        return false;
    }
    const TStampResult result = SetTimeStamp(file, *date, *date);
    ReportContentStamp(file, result, *date, *date);
    return true;
}

// Photo dates are wired in with the EXIF reader; until then no photo is dated from its contents.
bool TQuivet::StampExifDate(const std::string&) {
    return false;
}

// Archive dates are wired in with the archive reader; until then no archive is dated from its entries.
bool TQuivet::StampArchive(const std::string&) {
    return false;
}

void TQuivet::zipHeader(void*, const TZipHeader&) {}

} // namespace quivet
