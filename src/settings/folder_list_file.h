// Plain folder-list files (".fl", one folder per line) and the loading of either kind of ".fl" file.
#pragma once

#include "engine/quivet_option.h"
#include "platform/file_system.h"
#include "platform/path_info.h"
#include "settings/list_text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quivet {

// The bytes of a plain folder list: UTF-16LE with byte-order mark, CR LF after every line, an unchecked
// item's line beginning with U+0008.
std::string FormatFolderListFile(const std::vector<ListItem>& items);
// Writes `fileName` as WriteOutputFile does (a regular file replaced atomically, a device or FIFO in place);
// throws std::runtime_error naming the file and the system's reason.
void WriteFolderListFile(const std::string& fileName, const std::vector<ListItem>& items);

// The lines of a plain folder list, decoded by its byte-order mark (UTF-8, UTF-16LE, UTF-16BE) or, without
// one, as code page 932. Lines keep their U+0008 marker.
std::vector<std::string> ParseFolderListLines(std::string_view bytes);
// Throws std::runtime_error naming the file and the system's reason when it cannot be read.
std::vector<std::string> ReadFolderListLines(const std::string& fileName);

// What loading a ".fl" file means for the window.
struct ListFileContents {
    // True for an option settings file: apply `options`, mark the window's options valid and suppress the
    // next showing of the folder-list panel, so the file's root choice stands.
    bool isOptionFile = false;
    // The record read from the file (for a plain list: version 110, root "FolderList", the list's text).
    TQuivetOption options;
    // For a plain list: the panel's new items, every line passed through AddFolderToList on an empty panel.
    std::vector<ListItem> folders;
    // For a plain list: the item selected afterwards (the last line that named a folder), if any.
    std::optional<std::size_t> selected;
};

// Reads a ".fl" file of either kind. Throws std::runtime_error naming the file and the system's reason when
// it cannot be read.
ListFileContents LoadListFile(const std::string& fileName, const PathInfo& paths = SystemPathInfo(),
                              FileSystem& files = SystemFileSystem());

} // namespace quivet
