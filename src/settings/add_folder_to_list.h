// Adding one folder to a folder list: markers, files standing for their folder, shortcuts, duplicates.
#pragma once

#include "platform/file_system.h"
#include "platform/path_info.h"
#include "settings/list_text.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quivet {

// Adds `text` to `items` as the folder list panel does: a leading U+0008 adds the folder unchecked, a ".lnk"
// shortcut stands for its target, a symbolic link for its target, a file for its folder; a text naming no
// existing folder adds nothing. A folder already listed (compared as the platform compares paths) keeps its
// place and check mark and takes over the letter case of `text`. Returns the index of the item to select
// (the new or the matching one), or nullopt when none is.
std::optional<std::size_t> AddFolderToList(std::vector<ListItem>& items, std::string_view text,
                                           const PathInfo& paths = SystemPathInfo(),
                                           FileSystem& files = SystemFileSystem());

} // namespace quivet
