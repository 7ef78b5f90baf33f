// The folders a run takes from a folder list, and the checked entries it has to leave out.
#pragma once

#include "platform/path_info.h"

#include <string>
#include <string_view>
#include <vector>

namespace quivet {

// A checked entry that names no folder, with why: "folder not found" or "not a folder".
struct SkippedListEntry {
    std::string path;
    std::string reason;
};

struct ListedFolders {
    std::vector<std::string> folders;      // checked entries that name folders, in list order
    std::vector<SkippedListEntry> skipped; // one per checked entry left out, each worth a warning
};

// Splits the checked entries of a list text (see TextToListItems) into existing folders and the rest; unchecked
// entries are neither. A symbolic link is not a folder here: a run never follows one.
ListedFolders CheckedListedFolders(std::string_view listText, const PathInfo& paths = SystemPathInfo());

} // namespace quivet
