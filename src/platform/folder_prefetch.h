// Folders opened and listed ahead of a depth-first scan, by a bounded pool of threads, for file systems where
// every read is a round trip (network shares, FUSE). The scan sees the same folders and entries in the same
// order as without it: it only finds them already read.
#pragma once

#include "platform/file_system.h"

#include <memory>

namespace quivet {

// Wraps the top folder of a scan. Each folder listed through the result (and through the sub-folders it opens,
// all the way down) has its sub-folders opened and listed ahead by `jobs` threads, the one the scan reaches
// first first, at most a bounded number ahead. A sub-folder is handed over as the very folder that was listed
// (its handle, never its name again). A sub-folder the scan asks for before a thread took it is opened and
// listed by the scan itself. With `jobs` below 2, `top` is returned as it is.
// The wrapped file system must allow a folder's sub-folders to be opened from other threads while it is used.
std::unique_ptr<FolderHandle> PrefetchFolders(std::unique_ptr<FolderHandle> top, unsigned jobs);

// Threads to read ahead with by default: none on a local disk, where reads do not wait on a network.
constexpr unsigned kNetworkPrefetchJobs = 32;

} // namespace quivet
