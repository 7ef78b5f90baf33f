// The locks a run holds on the trees it dates: each chosen folder exclusively, the folders above it shared, so
// runs over trees that overlap exclude each other while runs over separate trees go on side by side.
#pragma once

#include "platform/file_system.h"

#include <memory>
#include <string>
#include <vector>

namespace quivet {

class TreeLocks {
public:
    // Opens the chosen folders and the folders above them. The locks cover the union of the trees: a folder
    // inside another chosen one, or chosen twice, takes no lock of its own, so a run never waits for itself.
    TreeLocks(FileSystem& fs, const std::vector<std::string>& folders);

    // Takes every lock; empty when all were taken, else the path of a folder another run holds, and then none
    // is kept (so two runs waiting for each other cannot deadlock).
    std::string TryTake();

private:
    struct Level {
        std::string path;
        std::unique_ptr<FolderHandle> folder;
        std::string key; // the folder's identity, or its path where the file system cannot tell
    };
    using Chain = std::vector<Level>; // a chosen folder, then the folders above it up to its volume's top

    static Chain ChainOf(FileSystem& fs, const std::string& folder);
    static bool Covers(const Chain& inner, const Chain& outer);

    std::vector<Chain> _chains; // of the chosen folders no other one covers
    std::vector<std::unique_ptr<FolderLock>> _held;
};

} // namespace quivet
