// Locks between runs kept as files of a folder only the running user may write, one per locked folder, named
// by that folder's device and inode: a lock on the folder itself could be taken by any user who may open it.
#pragma once

#include "platform/file_system.h"

#include <memory>
#include <optional>

namespace quivet {

// nullptr when another run of this user holds a conflicting lock on the folder `identity` names. Without a
// place for lock files, or a folder that cannot tell its identity, every request is granted, as on a file
// system without locks.
std::unique_ptr<FolderLock> TryLockFolderFile(const std::optional<FolderIdentity>& identity, LockMode mode);

} // namespace quivet
