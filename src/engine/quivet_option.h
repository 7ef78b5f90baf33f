// TQuivetOption: the options of a run, of the window, of the options dialog and of an option settings file.
#pragma once

#include "vocabulary/date_time.h"

#include <cstdint>
#include <string>

namespace quivet {

// The tolerance of the guard against future dates, in days after now.
constexpr std::int32_t kMinFutureDays = 1;
constexpr std::int32_t kMaxFutureDays = 3650;
constexpr std::int32_t kDefaultFutureDays = 1;

// 1980-01-01 00:00:00, the default date for empty folders.
constexpr TDateTime kDefaultEmptyFolderTime = 29221.0;

struct TQuivetOption {
    std::int32_t Version = 115; // 115 for an option file, 110 for a plain folder list
    bool IsValid = false;       // the window holds settings loaded from a file
    bool IsDesktop = false;
    bool IsMyDocument = false;
    bool IsMyComputer = true;
    bool IsMyNetwork = false;
    bool IsFolderList = false;
    std::string SelectedFolder;
    std::string FolderListItems; // list text: CR LF after each line, unchecked lines start with U+0008
    bool IgnoreSpecialFile = true;
    bool StampNewUpdate = true;
    bool StampOldUpdate = false;
    bool StampNewCreate = false;
    bool StampOldCreate = true;
    bool StampZipLzh = false;
    bool IgnoreSubFile = false;
    bool IgnoreSubFolder = false;
    bool ClipLogList = false;
    bool SaveLogFile = false;
    std::string LogFileName;
    bool StampDateFile = false;
    bool StampEmptyFolder = false;
    TDateTime EmptyFolderTime = kDefaultEmptyFolderTime;
    bool IgnoreFileSize = false;
    std::int32_t FileSizeBytes = 1; // a file of exactly this size is left out
    bool IgnoreExcludePath = false;
    std::string ExcludePathItems; // list text, like FolderListItems
    bool UpdateToRoot = false;
    bool StampExifFile = false;
    std::int32_t StampExifSeconds = 2;
    // The photo step also reads TIFF and RAW photos, HEIC/HEIF, PNG, WebP, JPEG XL and videos.
    bool StampMediaFile = false;
    std::uint32_t SimulationMode = 0; // 0 write, 1 trial run, other: write nothing, report only what is right
    std::uint32_t StampWithoutFiles = 0;
    bool IgnoreFutureDates = false; // leave out files dated later than now plus FutureDateDays
    std::int32_t FutureDateDays = kDefaultFutureDays;

    bool operator==(const TQuivetOption&) const = default;
};

} // namespace quivet
