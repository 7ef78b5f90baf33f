// The folder scan: every folder is dated from its entries, depth first, and stamped after its contents.
#include "archive/zip_thread.h"
#include "engine/file_time_conversion.h"
#include "engine/path_arithmetic.h"
#include "engine/quivet.h"
#include "engine/text_case.h"

namespace quivet {
TDateTime TQuivet::Local(FileTime ft) const {
    return FileTimeToLocalDateTime(ft, _zone);
}

void TQuivet::Raise(TFileDates& dates, TDateTime t) {
    if (IsLater(t, dates.dtmDateTime)) {
        dates.dtmDateTime = t;
    }
}

void TQuivet::Lower(TFileDates& dates, TDateTime t) {
    if (IsEarlier(t, dates.dtmOldestDate)) {
        dates.dtmOldestDate = t;
    }
}

// A missing creation time (a file system that keeps none reports 0) is no date at all: it must not
// become the folder's oldest date.
void TQuivet::LowerByCreation(TFileDates& dates, FileTime creation) const {
    if (creation != 0) {
        Lower(dates, Local(creation));
    }
}

bool TQuivet::IsSpecialEntry(const FolderEntry& entry) const {
    return SystemFile && (entry.hidden || entry.system || EqualsIgnoringCase(entry.name, "thumbs.db"));
}

std::unique_ptr<ItemHandle> TQuivet::OpenForTimes(const std::string& path) {
    auto item = _fs.Open(path, OpenAccess::ReadWrite);
    return item ? std::move(item) : _fs.Open(path, OpenAccess::Read);
}

std::optional<TDateTime> TQuivet::FileOwnTime(const std::string& path, const FolderEntry& entry, OpenAccess access,
                                              bool listingStillExact) {
    // The listing has just read this very time; opening the file again would read it once more.
    if (listingStillExact && entry.lastWriteIsExact && entry.lastWrite) {
        return Local(*entry.lastWrite);
    }
    auto item = access == OpenAccess::ReadWrite ? OpenForTimes(path) : _fs.Open(path, OpenAccess::Read);
    if (item) {
        if (const auto times = item->GetTimes()) {
            return Local(times->lastWrite);
        }
    }
    if (!entry.lastWrite) {
        return std::nullopt;
    }
    return ListingTwoSecondTime(*entry.lastWrite, _zone);
}

TFileDates TQuivet::GetSubFolder(const std::string& path) {
    return ScanFolder(path).value_or(TFileDates{});
}

// nullopt when the run was stopped inside this folder: it is then neither stamped nor reported.
std::optional<TFileDates> TQuivet::ScanFolder(const std::string& path) {
    const std::string folder = WithoutTrailingSeparator(path);
    TFileDates dates;
    bool hadEntries = false;
    auto listing = _fs.OpenListing(folder.empty() ? "/" : folder);
    if (listing) {
        FolderEntry entry;
        while (listing->Next(entry)) {
            hadEntries = true;
            const bool linkOrSpecial = entry.kind != EntryKind::File && entry.kind != EntryKind::Folder;
            if (!IsSpecialEntry(entry) && !linkOrSpecial) {
                const std::string child = ChildPath(folder, entry.name);
                if (entry.kind == EntryKind::Folder) {
                    if (SubFolder) {
                        // Sub-folders do not count at all.
                    } else if (SubFile) {
                        if (auto item = OpenForTimes(child)) {
                            if (const auto times = item->GetTimes()) {
                                Raise(dates, Local(times->lastWrite));
                                LowerByCreation(dates, times->creation);
                            }
                        }
                    } else {
                        const auto sub = ScanFolder(child);
                        if (!sub) {
                            return std::nullopt;
                        }
                        Raise(dates, sub->dtmDateTime);
                        Lower(dates, sub->dtmOldestDate);
                    }
                } else if (!ScanFile(child, entry, dates)) {
                    continue; // left out by the size limit or a pattern: no stop check for it
                }
            }
            if (Terminated()) {
                return std::nullopt;
            }
        }
    }
    if (listing && QuivetOption.StampEmptyFolder &&
        (!hadEntries || (dates.dtmDateTime == 0 && dates.dtmOldestDate == MaxStamp))) {
        dates.dtmDateTime = dates.dtmOldestDate = QuivetOption.EmptyFolderTime;
    }
    StampFolderItself(folder.empty() ? "/" : folder, dates);
    return dates;
}

void TQuivet::StampFolderItself(const std::string& folder, TFileDates& dates) {
    if (IsStampWithoutFiles && dates.dtmDateTime == 0) {
        if (auto item = _fs.Open(folder, OpenAccess::Read)) {
            if (const auto times = item->GetTimes()) {
                const TDateTime own = Local(times->lastWrite);
                Raise(dates, own);
                Lower(dates, own);
            }
        }
    } else if (dates.dtmDateTime != 0) {
        const TStampResult result = SetTimeStamp(folder, dates.dtmDateTime, dates.dtmOldestDate);
        ReportFolderStamp(folder, result, dates.dtmDateTime, dates.dtmOldestDate);
    }
}

// Returns false when the file was left out by the size limit or an exclusion pattern.
bool TQuivet::ScanFile(const std::string& file, const FolderEntry& entry, TFileDates& dates) {
    if (QuivetOption.IgnoreFileSize && entry.size <= static_cast<std::int64_t>(QuivetOption.FileSizeBytes)) {
        ReportIgnored(file);
        return false;
    }
    if (QuivetOption.IgnoreExcludePath && IsExcludedPath(file)) {
        ReportIgnored(file);
        return false;
    }
    const bool fixedTimes = KoshinDt == 2 || SakuseDt == 2;
    bool touched = false;
    if (!fixedTimes) {
        if (QuivetOption.StampExifFile) {
            touched = StampExifDate(file);
            if (!touched && QuivetOption.StampDateFile) {
                touched = StampDateFromFileName(file);
            }
        } else if (QuivetOption.StampDateFile) {
            touched = StampDateFromFileName(file);
        }
    }
    if (ZipLzh && !fixedTimes && IsArchiveName(entry.name)) {
        touched = StampArchive(file) || touched;
        if (auto item = OpenForTimes(file)) {
            if (const auto times = item->GetTimes()) {
                Raise(dates, Local(times->lastWrite));
                LowerByCreation(dates, times->creation);
            }
        }
    }
    if (fixedTimes) {
        const TStampResult result = SetTimeStamp(file, dates.dtmDateTime, dates.dtmOldestDate);
        ReportFixedStamp(file, result);
        touched = true;
        if (result.Stamped && KoshinDt == 2) {
            Raise(dates, StampUpdateTime);
            Lower(dates, StampUpdateTime);
        }
    }
    if (const auto own = FileOwnTime(file, entry, OpenAccess::ReadWrite, !touched)) {
        Raise(dates, *own);
        Lower(dates, *own);
    }
    return true;
}

void TQuivet::ReportIgnored(const std::string& file) {
    if (!OnTimeStamped) {
        return;
    }
    TTimeStampedEventArgs args;
    args.PathName = file;
    ItemTimes times;
    if (auto item = _fs.Open(file, OpenAccess::Read)) {
        times = item->GetTimes().value_or(ItemTimes{});
    } else {
        const FileTime dateZero = LocalDateTimeToFileTime(0, _zone);
        times = {dateZero, dateZero, dateZero};
    }
    args.TimeStamp = args.TimeStampOld = Local(times.lastWrite);
    args.CreateStamp = args.CreateStampOld = Local(times.creation);
    args.Ignored = true;
    Report(args);
}

bool TQuivet::IsExcludedPath(const std::string& file) {
    // Compiled once per run; the options do not change while it runs.
    if (!_exclusion) {
        _exclusion = std::make_unique<PathExclusion>(QuivetOption.ExcludePathItems);
    }
    return _exclusion->IsExcluded(file);
}

} // namespace quivet
