#include "platform/folder_descriptor_posix.h"

#include <fcntl.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace quivet {
namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = 11644473600LL;

// Seconds since 1970 as a file time; clamped to the engine's range.
constexpr FileTime UnixSecondsToFileTime(std::int64_t seconds) {
    return seconds + kUnixEpochSeconds < 0 ? 0 : static_cast<FileTime>(seconds + kUnixEpochSeconds) * 10000000ULL;
}

// The widest range each file system type can store; a narrower one (ext4 with small inodes) still shows in
// the read-back after a write.
TimeRange RangeOfType(unsigned long type) {
    switch (type) {
    case 0xEF53UL: // ext2, ext3, ext4: 32-bit seconds plus two epoch bits
        return {UnixSecondsToFileTime(-2147483648LL), UnixSecondsToFileTime(15032385535LL) + 9999999};
    case 0x4D44UL:     // FAT
    case 0x2011BAB0UL: // exFAT
        return {UnixSecondsToFileTime(315532800LL), UnixSecondsToFileTime(4354819199LL) + 9999999};
    default:
        return {};
    }
}

// File systems whose every metadata read is a round trip to another machine or process.
bool IsNetworkType(unsigned long type) {
    switch (type) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE (sshfs, rclone, ...)
    case 0x00C36400UL: // Ceph
    case 0x01021997UL: // 9P
    case 0x5346414FUL: // AFS
    case 0x6B414653UL: // kAFS
    case 0x73757245UL: // Coda
    case 0x564CUL:     // NCP
    case 0x0BD00BD0UL: // Lustre
    case 0x01161970UL: // GFS2
    case 0x13661366UL: // OrangeFS
        return true;
    default:
        return false;
    }
}

// One statfs answers all three: its flags carry the mount's read-only flag, as statvfs reports it.
std::optional<DeviceFacts> AskFacts(int fd) {
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0) {
        return std::nullopt;
    }
    const auto type = static_cast<unsigned long>(fs.f_type);
    return DeviceFacts{RangeOfType(type), (fs.f_flags & ST_RDONLY) != 0, IsNetworkType(type)};
}

} // namespace

FolderDescriptor::FolderDescriptor(int fd, std::shared_ptr<DeviceFactsCache> facts)
    : _fd(fd), _facts(std::move(facts)) {}

FolderDescriptor::~FolderDescriptor() {
    close(_fd);
}

DeviceFacts FolderDescriptor::Facts() {
    if (!_keyKnown.load(std::memory_order_acquire) && !LearnDevice()) {
        return AskFacts(_fd).value_or(DeviceFacts{});
    }
    const DeviceKey key{_device.load(std::memory_order_relaxed), _mount.load(std::memory_order_relaxed)};
    return _facts->Get(key, [this] { return AskFacts(_fd); });
}

bool FolderDescriptor::LearnDevice() {
    struct statx st {};
    if (statx(_fd, "", AT_EMPTY_PATH, STATX_UID | STATX_MNT_ID, &st) != 0) {
        return false;
    }
    NoteDevice(st);
    return true;
}

void FolderDescriptor::NoteDevice(const struct statx& st) {
    _device.store(makedev(st.stx_dev_major, st.stx_dev_minor), std::memory_order_relaxed);
    _mount.store((st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : 0, std::memory_order_relaxed);
    _owner.store(st.stx_uid, std::memory_order_relaxed);
    _keyKnown.store(true, std::memory_order_release);
}

std::optional<std::uint32_t> FolderDescriptor::Owner() const {
    if (!_keyKnown.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    return _owner.load(std::memory_order_relaxed);
}

bool FolderDescriptor::TakePosition() {
    if (_positionTaken.exchange(true, std::memory_order_acquire)) {
        return false;
    }
    if (_positionMoved.exchange(true, std::memory_order_relaxed) && lseek(_fd, 0, SEEK_SET) != 0) {
        _positionTaken.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void FolderDescriptor::ReleasePosition() {
    _positionTaken.store(false, std::memory_order_release);
}

} // namespace quivet
