/*
 * Prints the --inspect report as tagged, tab-separated lines, leaving a field empty where no date
 * was found. Each regular file gets a "file" line; EXIF, media-field and archive-entry lines are
 * added only when its name calls for them, and a name-date line always follows. The extension
 * checks are independent, so one file can produce several sections. A path that is missing or is
 * not a regular file is reported on err and skipped, while the other paths are still inspected.
 */
#include "cli/file_inspection.h"
#include "cli/cli_messages.h"

#include "archive/dos_date_time.h"
#include "archive/zip_thread.h"
#include "engine/archive_dates.h"
#include "engine/name_date.h"
#include "exif/exif_dates.h"
#include "media/media_dates.h"
#include "platform/path_info.h"
#include "vocabulary/path_arithmetic.h"

#include <ostream>

namespace quivet::cli {
namespace {

void PrintArchive(const std::string& file, std::ostream& out) {
    TZipThread reader;
    reader.FileName = file;
    int index = 0;
    ArchiveDateRange range;
    bool rangeOpen = true; // the engine stops counting at the first entry whose date is invalid
    // The callback captures index, range and rangeOpen by reference; the summary line printed
    // after Execute reports what it gathered.
    reader.OnZipHeader = [&](TZipThread&, const TZipHeader& header) {
        std::string dos;
        try {
            // A DOS date that cannot be converted leaves the field empty instead of ending the
            // listing.
            dos = FormatDateTimeText(DosDateTimeToDateTime(header.FileHeader.LastModFileDateTime));
        } catch (const EConvertError&) {
        }
        out << "entry\t" << index++ << '\t' << header.FileName << '\t' << dos << '\t'
            << FormatDateTimeText(header.DateTime) << '\n';
        try {
            if (rangeOpen) {
                range.Add(EntryDate(header));
            }
        } catch (const EConvertError&) {
            // After the first entry whose date throws, later entries are still listed, but the
            // range keeps only the entries that came before it.
            rangeOpen = false;
        }
    };
    reader.Execute();
    // With no counted entry, both the newest and oldest fields stay empty.
    out << "archive\t" << (range.Empty() ? "" : FormatDateTimeText(range.newest)) << '\t'
        << (range.Empty() ? "" : FormatDateTimeText(range.oldest)) << '\n';
}

// Outside bytes never break the line structure: control characters show as "?".
std::string Printable(std::string text) {
    for (char& c : text) {
        // Bytes 0 to 31 and DEL are replaced, so a tab or newline in a raw field cannot split the
        // line; bytes from 0x80 up are kept unchanged.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return text;
}

// One line per date field the file carries, then the two dates the photo step takes from them.
void PrintMedia(const std::string& file, std::ostream& out) {
    const MediaDateFields fields = InspectMediaDates(SystemFileSystem(), file, SystemTimeZone());
    for (const MediaDateField& field : fields) {
        out << "media-field\t" << field.name << '\t' << Printable(field.raw) << '\t' << FormatDateTimeText(field.local)
            << '\n';
    }
    const TExifDates dates = ResolveMediaDates(fields);
    out << "media\t" << FormatDateTimeText(dates.CaptureDate) << '\t' << FormatDateTimeText(dates.ImageDate) << '\n';
}

} // namespace

bool InspectFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    bool allFound = true;
    for (const std::string& file : files) {
        const PathKind kind = SystemPathInfo().Kind(file);
        if (kind != PathKind::File) {
            // A folder, FIFO, device or link is never opened: reading a FIFO would wait for ever.
            if (kind == PathKind::Missing) {
                err << "quivet-cli: " << Say("file not found: %1", {file}) << "\n";
            } else {
                err << "quivet-cli: " << Say("%1: not a regular file", {file}) << "\n";
            }
            allFound = false;
            continue;
        }
        out << "file\t" << file << '\n';
        if (HasPhotoExtension(file)) {
            const TExifDates exif = ReadExifDates(SystemFileSystem(), file);
            out << "exif\t" << FormatDateTimeText(exif.CaptureDate) << '\t' << FormatDateTimeText(exif.ImageDate)
                << '\n';
        }
        if (HasMediaExtension(file)) {
            PrintMedia(file, out);
        }
        if (IsArchiveName(file)) {
            PrintArchive(file, out);
        }
        // Only the last path component is searched for a date, so a date that appears in a folder
        // name is not used.
        const auto nameDate = DateFromFileName(NameOfPath(file));
        out << "name-date\t" << (nameDate ? FormatDateTimeText(*nameDate) : "") << '\n';
    }
    return allFound;
}

} // namespace quivet::cli
