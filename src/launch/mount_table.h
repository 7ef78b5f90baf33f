// The kernel's table of mounted file systems (/proc/self/mounts) and which of them a person would open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quivet {

struct MountEntry {
    std::string device;
    std::string mountPoint;
    std::string type;
};

// The entries of a mount table in the fstab layout ("device mount-point type options dump pass" a line),
// with the octal escapes of blanks and backslashes ("\040") decoded; lines with fewer than three fields are
// skipped.
std::vector<MountEntry> ParseMountTable(std::string_view text);

// The mounted network file systems (CIFS, NFS, SSHFS ...).
bool IsNetworkMount(const MountEntry& entry);

// A disk, removable medium or network share a person would pick a folder from: not "/", not a kernel,
// memory or container file system, not a mount inside the system's own folders (/proc, /sys, /dev, /run
// except /run/media, /etc, container storage).
bool IsUserVisibleMount(const MountEntry& entry);

} // namespace quivet
