// Folders opened and listed ahead of a depth-first scan, by a bounded pool of threads, for file systems where
// every read is a round trip (network shares, FUSE). The scan sees the same folders and entries in the same
// order as without it: it only finds them already read.
#pragma once

#include "platform/file_system.h"

#include <functional>
#include <memory>

namespace quivet {

// Whether the scan enters a listed sub-folder. Called on the reading threads, so it must not change shared state.
using EnteredFolder = std::function<bool(const FolderEntry& entry)>;

// Wraps the top folder of a scan. Each folder listed through the result (and through the sub-folders it opens,
// all the way down) has the sub-folders `enters` accepts opened and listed ahead by `jobs` threads, the one the
// scan reaches first first, at most a bounded number ahead; the others are never read ahead, so a scan that
// skips them costs no round trip for them. A sub-folder is handed over as the very folder that was listed (its
// handle, never its name again). A sub-folder the scan asks for before a thread took it, or that `enters`
// refused, is opened and listed by the scan itself. A thread's read that fails by an exception hands the scan a
// folder that cannot be opened, with the exception's message as the reason. With `jobs` below 2, or when no
// thread can be started, `top` is returned as it is.
// The wrapped file system must allow a folder's sub-folders to be opened from other threads while it is used.
std::unique_ptr<FolderHandle> PrefetchFolders(std::unique_ptr<FolderHandle> top, unsigned jobs,
                                              EnteredFolder enters = nullptr);

// Threads to read ahead with by default: none on a local disk, where reads do not wait on a network.
constexpr unsigned kNetworkPrefetchJobs = 32;

} // namespace quivet
