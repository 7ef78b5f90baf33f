// Better dates for single files before they count for their folder: from their names, photos and archives.
#include "archive/zip_thread.h"
#include "engine/archive_dates.h"
#include "engine/name_date.h"
#include "engine/quivet.h"
#include "exif/exif_dates.h"
#include "media/media_dates.h"
#include "vocabulary/file_time_conversion.h"
#include "vocabulary/path_arithmetic.h"

namespace quivet {
namespace {

// The photo threshold divides by 999, not 1000: 2997 ms count as 3 seconds.
std::int64_t PhotoDifference(TDateTime a, TDateTime b) {
    return MillisecondsBetween(a, b) / 999;
}

// A photo date no file time can hold (before 1601 in UTC) counts as no date, as 0 does; 0 is also what the
// date 1899-12-30 00:00 reads as, so that date is none either.
bool IsUsablePhotoDate(TDateTime date, const TimeZone& zone) {
    return date != 0 && LocalDateTimeToFileTime(date, zone) != 0;
}

// The readers open a file by its path; here every path they are given is an entry of the open folder.
class EntryBytes final : public ByteOpener {
public:
    EntryBytes(FolderHandle& folder, const std::string& name) : _folder(folder), _name(name) {}
    std::unique_ptr<ByteSource> OpenBytes(const std::string&) override { return _folder.OpenBytes(_name); }

private:
    FolderHandle& _folder;
    const std::string& _name;
};

} // namespace

bool TQuivet::StampDateFromFileName(FolderHandle& folder, const std::string& name, const std::string& file) {
    const auto date = DateFromFileName(name);
    if (!date) {
        return false;
    }
    if (IsFutureDate(*date)) {
        _futureFound = true;
        return false;
    }
    const TStampResult result = StampEntry(folder, name, file, *date, *date);
    ReportStamp(file, result);
    return true;
}

bool TQuivet::StampExifDate(FolderHandle& folder, const std::string& name, const std::string& file) {
    EntryBytes bytes(folder, name);
    const TExifDates exif = QuivetOption.StampMediaFile && HasMediaExtension(file) ? ReadMediaDates(bytes, file, _zone)
                                                                                   : ReadExifDates(bytes, file);
    if (!IsUsablePhotoDate(exif.CaptureDate, _zone) || !IsUsablePhotoDate(exif.ImageDate, _zone)) {
        return false;
    }
    if (IsFutureDate(exif.ImageDate) || IsFutureDate(exif.CaptureDate)) {
        _futureFound = true;
        return false;
    }
    _fileTimesRead = true;
    const auto times = ReadEntryTimes(folder, name, file);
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
    const TStampResult result = StampEntry(folder, name, file, exif.ImageDate, exif.CaptureDate);
    ReportStamp(file, result);
    return true;
}

bool TQuivet::StampArchive(FolderHandle& folder, const std::string& name, const std::string& file) {
    ArchiveDateRange range;
    EntryBytes bytes(folder, name);
    TZipThread reader(bytes, _zone);
    reader.FileName = file;
    // The reader's events come on this thread, which waits for it, so the range needs no lock.
    reader.OnZipHeader = [&range](TZipThread&, const TZipHeader& header) { range.Add(EntryDate(header)); };
    reader.Execute();
    if (range.Empty()) {
        return false;
    }
    if (IsFutureDate(range.newest)) {
        _futureFound = true;
        return false;
    }
    const TStampResult result = StampEntry(folder, name, file, range.newest, range.oldest);
    ReportStamp(file, result);
    return true;
}

} // namespace quivet
