/*
 * Works out which chosen folders need a lock of their own and takes those locks. The constructor
 * builds a chain for each folder: the folder, then every folder above it, each with an identity
 * key. It then drops each chain whose chosen folder lies inside, or is the same as, another kept
 * chain. TryTake walks the kept chains in order and takes an exclusive lock on each chosen folder
 * and shared locks above it. At the first refusal it gives up every lock already taken.
 */
#include "engine/tree_locks.h"

#include "vocabulary/path_arithmetic.h"

#include <algorithm>

namespace quivet {
namespace {

// The device and inode pair makes two paths that reach one folder, for example through a link,
// give the same key; without an identity the path text is the only key.
std::string KeyOf(FolderHandle& folder, const std::string& path) {
    if (const auto identity = folder.Identity()) {
        return std::to_string(identity->device) + ':' + std::to_string(identity->inode);
    }
    return path;
}

} // namespace

TreeLocks::Chain TreeLocks::ChainOf(FileSystem& fs, const std::string& folder) {
    Chain chain;
    std::string path = WithoutTrailingSeparator(folder);
    // A path left empty once its trailing separator is dropped opens as the root. The walk ends
    // when a folder has no parent handle, so the last level is the top of the volume; a chosen
    // folder that fails to open gives an empty chain.
    for (auto handle = fs.OpenFolder(path.empty() ? "/" : path); handle; path = ParentOfPath(path)) {
        // The parent is opened through the handle before that handle moves into the chain.
        auto parent = handle->OpenParent();
        std::string key = KeyOf(*handle, path);
        chain.push_back({path, std::move(handle), std::move(key)});
        handle = std::move(parent);
    }
    return chain;
}

// True when `outer`'s chosen folder is `inner`'s or one of the folders above it.
bool TreeLocks::Covers(const Chain& inner, const Chain& outer) {
    // Only `outer`'s chosen folder is compared, against every level of `inner`, so /a covers /a/b
    // because /a is a level of /a/b's chain.
    return std::any_of(inner.begin(), inner.end(),
                       [&outer](const Level& level) { return level.key == outer.front().key; });
}

TreeLocks::TreeLocks(FileSystem& fs, const std::vector<std::string>& folders) {
    std::vector<Chain> chains;
    for (const std::string& folder : folders) {
        // A chosen folder that could not be opened gets no chain and therefore no lock.
        if (Chain chain = ChainOf(fs, folder); !chain.empty()) {
            chains.push_back(std::move(chain));
        }
    }
    std::vector<bool> covered(chains.size(), false);
    for (std::size_t i = 0; i < chains.size(); ++i) {
        for (std::size_t j = 0; j < chains.size() && !covered[i]; ++j) {
            // Of one folder chosen twice, the first takes the lock.
            const bool same = chains[j].front().key == chains[i].front().key;
            // For /a chosen twice, at 0 and at 1, entry 1 is covered by entry 0 (j < i), but entry
            // 0 is not covered by entry 1. One of the two is always kept.
            covered[i] = j != i && Covers(chains[i], chains[j]) && (!same || j < i);
        }
    }
    for (std::size_t i = 0; i < chains.size(); ++i) {
        if (!covered[i]) {
            _chains.push_back(std::move(chains[i]));
        }
    }
}

std::string TreeLocks::TryTake() {
    for (const Chain& chain : _chains) {
        LockMode mode = LockMode::Exclusive;
        for (const Level& level : chain) {
            auto lock = level.folder->TryLock(mode);
            if (!lock) {
                // Clearing drops every lock taken so far, in this chain and in earlier ones,
                // before the blocking folder's path is returned.
                _held.clear();
                return level.path;
            }
            _held.push_back(std::move(lock));
            // Only the first level of a chain, the chosen folder, is taken exclusively.
            mode = LockMode::Shared;
        }
    }
    return {};
}

} // namespace quivet
