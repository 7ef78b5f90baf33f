// Better dates for single files before they count for their folder: from their names, photos and archives.
#include "archive/zip_thread.h"
#include "engine/archive_dates.h"
#include "engine/name_date.h"
#include "engine/path_arithmetic.h"
#include "engine/quivet.h"
#include "exif/exif_dates.h"

namespace quivet {
namespace {

// The photo threshold divides by 999, not 1000: 2997 ms count as 3 seconds.
std::int64_t PhotoDifference(TDateTime a, TDateTime b) {
    return MillisecondsBetween(a, b) / 999;
}

} // namespace

bool TQuivet::StampDateFromFileName(const std::string& file) {
    const auto date = DateFromFileName(NameOfPath(file));
    if (!date) {
        return false;
    }
    const TStampResult result = SetTimeStamp(file, *date, *date);
    ReportContentStamp(file, result, *date, *date);
    return true;
}

bool TQuivet::StampExifDate(const std::string& file) {
    const TExifDates exif = ReadExifDates(_fs, file);
    if (exif.CaptureDate == 0 || exif.ImageDate == 0) {
        return false;
    }
    const auto item = _fs.Open(file, OpenAccess::Read);
    const auto times = item ? item->GetTimes() : std::nullopt;
    if (!times) {
        return false;
    }
    // The difference is taken against the time that would change.
    std::int64_t difference = 0;
    if (KoshinDt == -1 || KoshinDt == 1) {
        difference = PhotoDifference(Local(times->lastWrite), KoshinDt == -1 ? exif.CaptureDate : exif.ImageDate);
    } else if (SakuseDt == -1 || SakuseDt == 1) {
        difference = PhotoDifference(Local(times->creation), SakuseDt == -1 ? exif.CaptureDate : exif.ImageDate);
    }
    if (difference <= QuivetOption.StampExifSeconds) {
        return false;
    }
    const TStampResult result = SetTimeStamp(file, exif.ImageDate, exif.CaptureDate);
    ReportContentStamp(file, result, exif.ImageDate, exif.CaptureDate);
    return true;
}

bool TQuivet::StampArchive(const std::string& file) {
    fdt = kAfterLastDay;
    ldt = 0;
    TZipThread reader(_fs, _zone);
    reader.FileName = file;
    reader.OnZipHeader = [this](TZipThread& sender, const TZipHeader& header) { zipHeader(sender, header); };
    // The reader's events write fdt and ldt while this thread waits, so they need no lock.
    reader.Execute();
    if (ldt == 0) {
        return false;
    }
    const TStampResult result = SetTimeStamp(file, ldt, fdt);
    ReportContentStamp(file, result, ldt, fdt);
    return true;
}

void TQuivet::zipHeader(TZipThread&, const TZipHeader& header) {
    ArchiveDateRange range{fdt, ldt};
    range.Add(EntryDate(header));
    fdt = range.oldest;
    ldt = range.newest;
}

} // namespace quivet
