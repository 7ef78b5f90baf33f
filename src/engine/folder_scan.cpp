// The folder scan: every folder is dated from its entries, depth first, and stamped after its contents.
#include "archive/zip_thread.h"
#include "engine/folder_write_queue.h"
#include "engine/quivet.h"
#include "platform/folder_prefetch.h"
#include "vocabulary/file_time_conversion.h"
#include "vocabulary/path_arithmetic.h"
#include "vocabulary/text_case.h"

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
    return QuivetOption.IgnoreSpecialFile &&
           (entry.hidden || entry.system || EqualsIgnoringCase(entry.name, "thumbs.db"));
}

bool TQuivet::IsScannedFolder(const FolderEntry& entry) const {
    return entry.kind == EntryKind::Folder && !IsSpecialEntry(entry);
}

bool TQuivet::IsScannedFile(const FolderEntry& entry) const {
    return entry.kind == EntryKind::File && !IsSpecialEntry(entry);
}

std::unique_ptr<ItemHandle> TQuivet::OpenForTimes(FolderHandle& folder, const std::string& name, std::string* failure) {
    auto item = folder.OpenItem(name, OpenAccess::ReadWrite, failure);
    return item ? std::move(item) : folder.OpenItem(name, OpenAccess::Read, failure);
}

std::optional<ItemTimes> TQuivet::ReadTimes(ItemHandle& item, const std::string& path,
                                            const std::optional<ItemTimes>& listed) const {
    if (QuivetOption.SimulationMode == 1) {
        if (const auto it = _trialTimes.find(path); it != _trialTimes.end()) {
            return it->second;
        }
        if (listed) {
            return listed;
        }
    }
    return item.GetTimes();
}

void TQuivet::ForgetTrialTimes(const std::string& path) {
    if (!_trialTimesKeptToEnd) {
        _trialTimes.erase(path);
    }
}

std::optional<ItemTimes> TQuivet::ReadEntryTimes(FolderHandle& folder, const std::string& name,
                                                 const std::string& path) {
    auto item = folder.OpenItem(name, OpenAccess::Read);
    return item ? ReadTimes(*item, path) : std::nullopt;
}

std::optional<TDateTime> TQuivet::FileOwnTime(FolderHandle& folder, const FolderEntry& entry, const std::string& path,
                                              bool listingStillExact) {
    // The listing has just read this very time; opening the file again would read it once more.
    if (listingStillExact && entry.lastWriteIsExact && entry.lastWrite) {
        return Local(*entry.lastWrite);
    }
    if (const auto times = ReadEntryTimes(folder, entry.name, path)) {
        return Local(times->lastWrite);
    }
    if (!entry.lastWrite) {
        return std::nullopt;
    }
    return ListingTwoSecondTime(*entry.lastWrite, _zone);
}

TFileDates TQuivet::GetSubFolder(const std::string& path) {
    const std::string folder = WithoutTrailingSeparator(path);
    std::string failure;
    auto handle = OpenTopFolder(folder.empty() ? "/" : folder, &failure);
    if (!handle) {
        ReportUnreadable(folder, nullptr, failure);
        return {};
    }
    return ScanFolder(*handle, folder.empty() ? "/" : folder).value_or(TFileDates{});
}

// A chosen folder, its sub-folders read ahead where the scan descends and reading ahead pays: only those the
// scan enters, so that a skipped hidden tree costs no round trip on a share.
std::unique_ptr<FolderHandle> TQuivet::OpenTopFolder(const std::string& path, std::string* failure) {
    auto folder = _fs.OpenFolder(path, failure);
    if (!folder) {
        return folder;
    }
    const unsigned jobs = TreeJobs(*folder);
    // Called on the reading threads: it only reads options, which do not change while the run goes.
    return PrefetchFolders(std::move(folder), jobs,
                           [this](const FolderEntry& entry) { return IsScannedFolder(entry); });
}

unsigned TQuivet::TreeJobs(FolderHandle& top) const {
    if (QuivetOption.IgnoreSubFolder || QuivetOption.IgnoreSubFile) {
        return 1; // one folder's entries: nothing below to read or write ahead
    }
    return Jobs != 0 ? Jobs : top.IsOnNetwork() ? kNetworkPrefetchJobs : 1;
}

// nullopt when the run was stopped inside this folder: it is then neither stamped nor reported.
std::optional<TFileDates> TQuivet::ScanFolder(FolderHandle& folder, const std::string& path,
                                              const std::optional<ItemTimes>& listed) {
    TFileDates dates;
    const std::size_t since = _writes ? _writes->Mark() : 0;
    bool hadEntries = false;
    std::string failure;
    auto listing = folder.List(&failure);
    if (!listing) {
        ReportUnreadable(path, folder.OpenSelf().get(), failure);
        return dates;
    }
    FolderEntry entry;
    while (listing->Next(entry)) {
        hadEntries = true;
        if (OnEntryScanned) {
            OnEntryScanned();
        }
        if (IsScannedFolder(entry)) {
            if (!ScanSubFolder(folder, entry, ChildPath(path, entry.name), dates)) {
                return std::nullopt;
            }
        } else if (IsScannedFile(entry) && !ScanFile(folder, entry, ChildPath(path, entry.name), dates)) {
            continue; // left out by the size limit or a pattern: no stop check for it
        }
        if (Terminated()) {
            return std::nullopt;
        }
    }
    if (QuivetOption.StampEmptyFolder && (!hadEntries || (dates.dtmDateTime == 0 && dates.dtmOldestDate == MaxStamp))) {
        dates.dtmDateTime = dates.dtmOldestDate = QuivetOption.EmptyFolderTime;
    }
    StampFolderItself(folder, path, dates, listed, since);
    return dates;
}

// False when the run was stopped inside the sub-folder.
bool TQuivet::ScanSubFolder(FolderHandle& parent, const FolderEntry& entry, const std::string& path,
                            TFileDates& dates) {
    const std::string& name = entry.name;
    if (QuivetOption.IgnoreSubFolder) {
        return true; // sub-folders do not count at all
    }
    if (QuivetOption.IgnoreSubFile) {
        if (IsJournalFolder(parent, name, path)) {
            return true;
        }
        if (auto item = OpenForTimes(parent, name)) {
            if (const auto times = ReadTimes(*item, path, ListedTimes(entry))) {
                Raise(dates, Local(times->lastWrite));
                LowerByCreation(dates, times->creation);
            }
        }
        return true;
    }
    std::string failure;
    auto sub = parent.OpenFolder(name, &failure);
    if (!sub) {
        ReportUnreadable(path, OpenForTimes(parent, name).get(), failure);
        return true;
    }
    if (IsJournalFolder(parent, name, path, sub.get())) {
        return true;
    }
    const auto subDates = ScanFolder(*sub, path, ListedTimes(entry));
    ForgetTrialTimes(path);
    if (!subDates) {
        return false;
    }
    Raise(dates, subDates->dtmDateTime);
    Lower(dates, subDates->dtmOldestDate);
    return true;
}

void TQuivet::StampFolderItself(FolderHandle& folder, const std::string& path, TFileDates& dates,
                                const std::optional<ItemTimes>& listed, std::size_t since) {
    if (QuivetOption.StampWithoutFiles != 0 && dates.dtmDateTime == 0) {
        if (auto item = folder.OpenSelf()) {
            if (const auto times = ReadTimes(*item, path, listed)) {
                const TDateTime own = Local(times->lastWrite);
                Raise(dates, own);
                Lower(dates, own);
            }
        }
    } else if (dates.dtmDateTime != 0 && _writes) {
        WriteFolderAhead(folder, path, dates, since);
    } else if (dates.dtmDateTime != 0) {
        std::string failure;
        auto item = folder.OpenSelf(&failure);
        const TStampResult result =
            StampItem(item.get(), failure, path, dates.dtmDateTime, dates.dtmOldestDate, listed);
        ReportStamp(path, result);
    }
}

// The folder's write waits in the queue for those below it; the folder above goes on with its dates at once,
// which do not depend on the write. The report takes its turn where the write would have been made.
void TQuivet::WriteFolderAhead(FolderHandle& folder, const std::string& path, const TFileDates& dates,
                               std::size_t since) {
    struct Pending {
        std::string path;
        std::string failure;
        std::unique_ptr<ItemHandle> item;
        std::optional<TStampResult> result; // none when the write never started
    };
    auto pending = std::make_shared<Pending>();
    pending->path = path;
    pending->item = folder.OpenSelf(&pending->failure);
    const TDateTime newest = dates.dtmDateTime;
    const TDateTime oldest = dates.dtmOldestDate;
    _writes->Add(
        since,
        [this, pending, newest, oldest] {
            if (!_journalFailed.load()) {
                pending->result = StampItem(pending->item.get(), pending->failure, pending->path, newest, oldest);
            }
            pending->item.reset(); // its descriptor is not needed any longer
        },
        // Sent out in its turn by the queue itself: through Report it would queue again, behind later rows.
        [this, pending] {
            if (pending->result && OnTimeStamped) {
                OnTimeStamped(*this, StampReport(pending->path, *pending->result));
            }
        });
}

// Returns false when the file was left out by the size limit or an exclusion pattern.
bool TQuivet::ScanFile(FolderHandle& folder, const FolderEntry& entry, const std::string& file, TFileDates& dates) {
    if (QuivetOption.IgnoreFileSize && entry.size <= static_cast<std::int64_t>(QuivetOption.FileSizeBytes)) {
        ReportIgnored(folder, entry.name, file);
        return false;
    }
    if (QuivetOption.IgnoreExcludePath && IsExcludedPath(file)) {
        ReportIgnored(folder, entry.name, file);
        return false;
    }
    _futureFound = false;
    if (_futureLimit != 0) {
        if (const auto own = FileOwnTime(folder, entry, file, true); own && IsFutureDate(*own)) {
            return LeaveOutFuture(folder, entry.name, file);
        }
    }
    const bool fixedTimes = KoshinDt == 2 || SakuseDt == 2;
    bool touched = false;
    _fileTimesRead = false;
    if (!fixedTimes) {
        if (QuivetOption.StampExifFile) {
            touched = StampExifDate(folder, entry.name, file);
            if (!touched && QuivetOption.StampDateFile) {
                touched = StampDateFromFileName(folder, entry.name, file);
            }
        } else if (QuivetOption.StampDateFile) {
            touched = StampDateFromFileName(folder, entry.name, file);
        }
    }
    if (QuivetOption.StampZipLzh && !fixedTimes && !_futureFound && IsArchiveName(entry.name)) {
        touched = StampArchive(folder, entry.name, file) || touched;
        _fileTimesRead = true;
        if (const auto times = ReadEntryTimes(folder, entry.name, file); times && !_futureFound) {
            Raise(dates, Local(times->lastWrite));
            LowerByCreation(dates, times->creation);
        }
    }
    if (_futureFound) {
        return LeaveOutFuture(folder, entry.name, file);
    }
    if (fixedTimes) {
        const TStampResult result = StampEntry(folder, entry.name, file, dates.dtmDateTime, dates.dtmOldestDate);
        ReportStamp(file, result);
        touched = true;
        if (result.Stamped && KoshinDt == 2) {
            Raise(dates, StampUpdateTime);
            Lower(dates, StampUpdateTime);
        }
    }
    // Checks that read the file (its photo date, its archive) may have seen another time than the listing:
    // the time read last is the one that counts, never the listing's older one.
    if (const auto own = FileOwnTime(folder, entry, file, !touched && !_fileTimesRead)) {
        Raise(dates, *own);
        Lower(dates, *own);
    }
    ForgetTrialTimes(file);
    return true;
}

bool TQuivet::IsFutureDate(TDateTime date) const {
    return _futureLimit != 0 && IsLater(date, _futureLimit);
}

// A file dated beyond the guard's limit is left out as the size limit leaves files out.
bool TQuivet::LeaveOutFuture(FolderHandle& folder, const std::string& name, const std::string& file) {
    ReportIgnored(folder, name, file);
    ForgetTrialTimes(file);
    return false;
}

void TQuivet::ReportIgnored(FolderHandle& folder, const std::string& name, const std::string& file) {
    if (!OnTimeStamped) {
        return;
    }
    TTimeStampedEventArgs args;
    args.PathName = file;
    const FileTime dateZero = LocalDateTimeToFileTime(0, _zone);
    const ItemTimes times = ReadEntryTimes(folder, name, file).value_or(ItemTimes{dateZero, dateZero, dateZero});
    args.TimeStamp = args.TimeStampOld = Local(times.lastWrite);
    args.CreateStamp = args.CreateStampOld = Local(times.creation);
    args.Ignored = true;
    Report(args);
}

// A folder the run could not enter: a row that says why, with the times it has where they can be read.
void TQuivet::ReportUnreadable(const std::string& path, ItemHandle* item, const std::string& reason) {
    if (!OnTimeStamped) {
        return;
    }
    TTimeStampedEventArgs args;
    args.PathName = path;
    args.IsFolder = true;
    args.Failure = {FailureKind::FolderNotRead, reason};
    const std::optional<ItemTimes> times = item ? item->GetTimes() : std::nullopt;
    if (times) {
        args.TimeStamp = args.TimeStampOld = Local(times->lastWrite);
        args.CreateStamp = args.CreateStampOld = Local(times->creation);
    }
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
