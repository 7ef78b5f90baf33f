// The run driver: the worker thread, the list of folders and the walk towards the root.
#include "engine/quivet.h"

#include "engine/file_time_conversion.h"
#include "engine/path_arithmetic.h"
#include "engine/text_lines.h"

#include <exception>

namespace quivet {

TQuivet::TQuivet(FileSystem& fs, const TimeZone& zone) : _fs(fs), _zone(zone) {}

TQuivet::~TQuivet() {
    if (_thread.joinable()) {
        // The owner may free the engine from its own end notification.
        if (_thread.get_id() == std::this_thread::get_id()) {
            _thread.detach();
        } else {
            _thread.join();
        }
    }
}

void TQuivet::Start() {
    _thread = std::thread([this] { RunAndNotify(); });
}

void TQuivet::WaitFor() {
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id()) {
        _thread.join();
    }
}

void TQuivet::RunAndNotify() {
    try {
        Execute();
    } catch (const std::exception& error) {
        _terminateError = error.what();
    } catch (...) {
        _terminateError = "unknown error";
    }
    if (OnTerminate) {
        OnTerminate(*this);
    }
}

void TQuivet::Execute() {
    const std::vector<std::string> lines = SplitLines(PathName);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CurrentFolderIndex = static_cast<int>(i);
        const TFileDates dates = GetSubFolder(lines[i]);
        if (Terminated()) {
            return;
        }
        if (!QuivetOption.UpdateToRoot) {
            continue;
        }
        for (std::string dir = ParentOfPath(lines[i]); !NameOfPath(dir).empty(); dir = ParentOfPath(dir)) {
            // Exact comparison: the walk goes on only through ancestors whose newest entry is this very date.
            if (UpdateParentFolder(dir, dates).dtmDateTime != dates.dtmDateTime) {
                break;
            }
        }
    }
}

TFileDates TQuivet::UpdateParentFolder(const std::string& ancestor, const TFileDates& scanned) {
    const std::string folder = WithoutTrailingSeparator(ancestor);
    TFileDates found;
    if (auto listing = _fs.OpenListing(folder)) {
        FolderEntry entry;
        while (listing->Next(entry)) {
            if (IsSpecialEntry(entry) || (entry.kind != EntryKind::File && entry.kind != EntryKind::Folder)) {
                continue;
            }
            const std::string path = ChildPath(folder, entry.name);
            if (entry.kind == EntryKind::Folder) {
                if (auto item = _fs.Open(path, OpenAccess::Read)) {
                    if (const auto times = item->GetTimes()) {
                        Raise(found, Local(times->lastWrite));
                        LowerByCreation(found, times->creation);
                    }
                }
            } else if (const auto t = FileOwnTime(path, entry, OpenAccess::Read)) {
                Raise(found, *t);
                Lower(found, *t);
            }
        }
    }
    if (found.dtmDateTime != 0 && found.dtmDateTime == scanned.dtmDateTime) {
        const TStampResult result = SetTimeStamp(folder, found.dtmDateTime, found.dtmOldestDate);
        ReportContentStamp(folder, result, found.dtmDateTime, found.dtmOldestDate);
    }
    return found;
}

} // namespace quivet
