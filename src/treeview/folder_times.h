// A folder's last-write and creation times as local dates, the starting values of the typed-in dates.
#pragma once

#include "platform/file_system.h"
#include "platform/time_zone.h"
#include "vocabulary/date_time.h"

#include <string>

namespace quivet {

struct FolderTimes {
    TDateTime lastWrite = 0;
    TDateTime creation = 0;
};

// Both are `now` when the folder cannot be opened; a creation time the file system does not keep stays `now`.
FolderTimes GetFolderTimes(const std::string& path, TDateTime now, FileSystem& fs = SystemFileSystem(),
                           const TimeZone& zone = SystemTimeZone());

} // namespace quivet
