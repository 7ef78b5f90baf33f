// Reaching items by absolute path without following a symbolic link anywhere on the way: undo works from
// journals that other users' runs wrote, whose paths those users may since have changed.
#pragma once

#include "platform/file_system.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quivet {

// Goes down from the file system's root folder by folder through open handles, never by resolving a path
// again, so paths longer than the system's limit are reached like any other. The folders of the last walk stay
// open: items of one folder, as a journal lists them, cost one step each.
class LinkFreeWalker {
public:
    explicit LinkFreeWalker(FileSystem& fs) : _fs(fs) {}

    struct Reached {
        std::unique_ptr<ItemHandle> item; // null when it cannot be reached
        std::string failure;              // why not
        bool throughLink = false;         // a folder on the way, or the item itself, is now a symbolic link
    };
    Reached Open(const std::string& path);

private:
    FolderHandle* DescendTo(const std::string& top, const std::vector<std::string>& folders, Reached& reached);

    FileSystem& _fs;
    std::string _top;
    std::unique_ptr<FolderHandle> _topFolder;
    std::vector<std::pair<std::string, std::unique_ptr<FolderHandle>>> _chain; // below the top, as last walked
};

} // namespace quivet
