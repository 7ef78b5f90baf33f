/*
 * Parses a mount table text into device, mount point and type entries, and classifies the entries.
 * ParseMountTable splits lines into whitespace-separated fields and decodes octal escapes in the
 * first three fields. IsNetworkMount and IsUserVisibleMount are independent tests on a parsed
 * entry, so a share can be both. Visibility excludes pseudo file system types and mount points at
 * or below listed system folders.
 */
#include "launch/mount_table.h"

#include <algorithm>
#include <array>

namespace quivet {
namespace {

// "\040" is a blank, "\011" a tab, "\012" a line feed, "\134" a backslash; any other backslash stays as it is.
std::string DecodeField(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // An escape needs a backslash and then three octal digits; a shorter or non-octal tail is
        // copied byte by byte.
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                       field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            // The three digits are read in base 8, so "\134" gives 1·64 + 3·8 + 4 = 92, the
            // backslash.
            text.push_back(
                static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        // Runs of blanks and tabs count as one separator, and leading or trailing ones produce no
        // empty field.
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        // The last field of a line has no separator after it; npos is clamped to the line's end.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> choices) {
    return std::find(choices.begin(), choices.end(), value) != choices.end();
}

bool IsSameOrBelow(std::string_view path, std::string_view folder) {
    // The character after the prefix must be "/", so "/runner" is not below "/run" but "/run/user"
    // is.
    return path == folder ||
           (path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/');
}

// File systems of the kernel, of memory and of containers: never a disk someone chose to mount.
bool IsPseudoType(std::string_view type) {
    return IsOneOf(
        type,
        {"proc",    "sysfs",     "tmpfs",           "devtmpfs",    "devpts",     "cgroup",        "cgroup2",
         "overlay", "aufs",      "securityfs",      "debugfs",     "tracefs",    "pstore",        "bpf",
         "mqueue",  "hugetlbfs", "configfs",        "fusectl",     "autofs",     "binfmt_misc",   "efivarfs",
         "nsfs",    "ramfs",     "rpc_pipefs",      "selinuxfs",   "squashfs",   "shm",           "none",
         "rootfs",  "nfsd",      "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "fuse.snapfuse", "zfs-snapshot"});
}

bool IsInsideSystemFolders(std::string_view mountPoint) {
    // This test must come before the list, because "/run" in the list would otherwise also exclude
    // "/run/media/usb".
    if (IsSameOrBelow(mountPoint, "/run/media")) {
        return false; // where desktops mount removable media
    }
    constexpr std::array<std::string_view, 10> kSystemFolders = {
        "/proc", "/sys",      "/dev",     "/run", "/etc", "/var/lib/docker", "/var/lib/containers",
        "/snap", "/boot/efi", "/var/snap"};
    return std::any_of(kSystemFolders.begin(), kSystemFolders.end(),
                       [&](std::string_view folder) { return IsSameOrBelow(mountPoint, folder); });
}

} // namespace

std::vector<MountEntry> ParseMountTable(std::string_view text) {
    std::vector<MountEntry> entries;
    std::size_t at = 0;
    while (at < text.size()) {
        // A last line without a trailing newline still ends at the text's end; setting at to end +
        // 1 then ends the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::vector<std::string_view> fields = Fields(text.substr(at, end - at));
        at = end + 1;
        // Empty or blank lines give no fields and are dropped, so front() is only read from a
        // non-empty field. Fields beyond the third (options, dump, pass) are ignored.
        if (fields.size() >= 3 && fields[0].front() != '#') {
            entries.push_back({DecodeField(fields[0]), DecodeField(fields[1]), DecodeField(fields[2])});
        }
    }
    return entries;
}

bool IsNetworkMount(const MountEntry& entry) {
    return IsOneOf(entry.type, {"cifs", "smb3", "smbfs", "nfs", "nfs4", "sshfs", "fuse.sshfs", "davfs", "fuse.davfs2",
                                "afs", "ncpfs", "9p", "glusterfs", "fuse.glusterfs", "ceph", "fuse.rclone"});
}

bool IsUserVisibleMount(const MountEntry& entry) {
    // A size above 1 rejects both "/" and an empty mount point, and the leading "/" rejects
    // relative entries.
    return entry.mountPoint.size() > 1 && entry.mountPoint.front() == '/' && !IsPseudoType(entry.type) &&
           !IsInsideSystemFolders(entry.mountPoint);
}

} // namespace quivet
