/*
 * Reads a folder's times through the given file system and converts them to local dates in the
 * given zone. Both times start as `now`, and each one keeps it when it cannot be read.
 */
#include "treeview/folder_times.h"

#include "vocabulary/file_time_conversion.h"

namespace quivet {

FolderTimes GetFolderTimes(const std::string& path, TDateTime now, FileSystem& fs, const TimeZone& zone) {
    FolderTimes times{now, now};
    if (path.empty()) {
        return times;
    }
    if (const auto item = fs.Open(path, OpenAccess::Read)) {
        if (const auto read = item->GetTimes()) {
            times.lastWrite = FileTimeToLocalDateTime(read->lastWrite, zone);
            if (read->creation != 0) {
                times.creation = FileTimeToLocalDateTime(read->creation, zone);
            }
        }
    }
    return times;
}

} // namespace quivet
