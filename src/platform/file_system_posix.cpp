// POSIX file system: listings with getdents, times with statx and utimensat, never following symbolic links.
#include "platform/file_system.h"

#include "platform/lock_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>

namespace quivet {
namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = 11644473600LL;

FileTime ToFileTime(const statx_timestamp& ts) {
    const std::int64_t seconds = ts.tv_sec + kUnixEpochSeconds;
    if (seconds < 0) {
        return 0;
    }
    return static_cast<FileTime>(seconds) * 10000000ULL + ts.tv_nsec / 100;
}

ExactTime ToExact(const statx_timestamp& ts) {
    return {ts.tv_sec, ts.tv_nsec};
}

timespec ToTimespec(const ExactTime* time) {
    if (!time) {
        return {0, UTIME_OMIT};
    }
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(time->seconds);
    ts.tv_nsec = static_cast<long>(time->nanoseconds);
    return ts;
}

timespec ToTimespec(FileTime ft) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(static_cast<std::int64_t>(ft / 10000000ULL) - kUnixEpochSeconds);
    ts.tv_nsec = static_cast<long>((ft % 10000000ULL) * 100);
    return ts;
}

EntryKind KindOf(std::uint16_t mode) {
    if (S_ISREG(mode)) {
        return EntryKind::File;
    }
    if (S_ISDIR(mode)) {
        return EntryKind::Folder;
    }
    if (S_ISLNK(mode)) {
        return EntryKind::SymbolicLink;
    }
    return EntryKind::Other;
}

bool StatNoFollow(int dirFd, const char* path, unsigned mask, struct statx& out) {
    return statx(dirFd, path, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &out) == 0;
}

// Reading a folder or a file must not change its access time where the kernel lets us ask for that
// (only the owner may); otherwise it is opened plainly.
int OpenWithoutAccessTime(int dirFd, const std::string& name, int flags) {
    const int fd = openat(dirFd, name.c_str(), flags | O_NOATIME);
    return fd >= 0 || errno != EPERM ? fd : openat(dirFd, name.c_str(), flags);
}

class PosixListing final : public FolderListing {
public:
    explicit PosixListing(DIR* dir) : _dir(dir) {}
    ~PosixListing() override { closedir(_dir); }
    PosixListing(const PosixListing&) = delete;
    PosixListing& operator=(const PosixListing&) = delete;

    bool Next(FolderEntry& entry) override {
        while (const dirent* d = readdir(_dir)) {
            if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) {
                continue;
            }
            entry.name = d->d_name;
            entry.hidden = d->d_name[0] == '.';
            entry.system = false;
            entry.size = 0;
            entry.lastWrite.reset();
            entry.lastWriteIsExact = false;
            struct statx st {};
            if (StatNoFollow(dirfd(_dir), d->d_name, STATX_TYPE | STATX_SIZE | STATX_MTIME, st)) {
                entry.kind = KindOf(st.stx_mode);
                entry.size = static_cast<std::int64_t>(st.stx_size);
                entry.lastWrite = ToFileTime(st.stx_mtime);
                entry.lastWriteIsExact = true;
            } else {
                entry.kind = d->d_type == DT_DIR   ? EntryKind::Folder
                             : d->d_type == DT_REG ? EntryKind::File
                             : d->d_type == DT_LNK ? EntryKind::SymbolicLink
                                                   : EntryKind::Other;
            }
            return true;
        }
        return false;
    }

private:
    DIR* _dir;
};

std::string Reason(int error) {
    return std::system_category().message(error);
}

// Seconds since 1970 as a file time; clamped to the engine's range.
constexpr FileTime UnixSecondsToFileTime(std::int64_t seconds) {
    return seconds + kUnixEpochSeconds < 0 ? 0 : static_cast<FileTime>(seconds + kUnixEpochSeconds) * 10000000ULL;
}

// The widest range each file system type can store; a narrower one (ext4 with small inodes) still shows in
// the read-back after a write.
TimeRange RangeOfFileSystem(int fd) {
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0) {
        return {};
    }
    switch (static_cast<unsigned long>(fs.f_type)) {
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
bool IsNetworkFileSystem(int fd) {
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(fs.f_type)) {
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

// One open descriptor shared by a folder handle and the items opened through it.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() { close(_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Fd() const { return _fd; }

private:
    int _fd;
};

// An entry reached by its name inside an open folder, or (empty name) the open folder itself.
class PosixItem final : public ItemHandle {
public:
    PosixItem(std::shared_ptr<Descriptor> folder, std::string name, bool isFolder)
        : _folder(std::move(folder)), _name(std::move(name)), _isFolder(isFolder) {}

    bool IsFolder() const override { return _isFolder; }

    std::optional<ItemTimes> GetTimes() override {
        struct statx st {};
        if (!Stat(STATX_ATIME | STATX_MTIME | STATX_BTIME, st)) {
            return std::nullopt;
        }
        ItemTimes times;
        times.creation = (st.stx_mask & STATX_BTIME) ? ToFileTime(st.stx_btime) : 0;
        times.lastAccess = ToFileTime(st.stx_atime);
        times.lastWrite = ToFileTime(st.stx_mtime);
        return times;
    }

    std::optional<ExactTimes> GetExactTimes() override {
        struct statx st {};
        if (!Stat(STATX_ATIME | STATX_MTIME | STATX_BTIME, st)) {
            return std::nullopt;
        }
        ExactTimes times;
        if (st.stx_mask & STATX_BTIME) {
            times.creation = ToExact(st.stx_btime);
        }
        times.lastAccess = ToExact(st.stx_atime);
        times.lastWrite = ToExact(st.stx_mtime);
        return times;
    }

    // Linux keeps no settable creation time: it is ignored here and the engine knows it.
    IoResult SetTimes(const FileTime*, const FileTime* lastAccess, const FileTime* lastWrite) override {
        if (!lastAccess && !lastWrite) {
            return {};
        }
        timespec ts[2];
        ts[0] = lastAccess ? ToTimespec(*lastAccess) : timespec{0, UTIME_OMIT};
        ts[1] = lastWrite ? ToTimespec(*lastWrite) : timespec{0, UTIME_OMIT};
        return Write(ts);
    }

    IoResult SetExactTimes(const ExactTime*, const ExactTime* lastAccess, const ExactTime* lastWrite) override {
        if (!lastAccess && !lastWrite) {
            return {};
        }
        timespec ts[2] = {ToTimespec(lastAccess), ToTimespec(lastWrite)};
        return Write(ts);
    }

    // Setting given times needs the owner (or the capability root has); a read-only mount refuses everyone.
    IoResult CheckWritable() override {
        struct statvfs vfs {};
        if (fstatvfs(_folder->Fd(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY)) {
            return IoResult::Failed(Reason(EROFS));
        }
        struct statx st {};
        if (!Stat(STATX_UID, st)) {
            return IoResult::Failed(Reason(errno));
        }
        if (geteuid() != 0 && st.stx_uid != geteuid()) {
            return IoResult::Failed(Reason(EPERM));
        }
        return {};
    }

    TimeRange HoldableTimes() override { return RangeOfFileSystem(_folder->Fd()); }

private:
    IoResult Write(const timespec (&ts)[2]) {
        const int done = _name.empty() ? futimens(_folder->Fd(), ts)
                                       : utimensat(_folder->Fd(), _name.c_str(), ts, AT_SYMLINK_NOFOLLOW);
        return done == 0 ? IoResult{} : IoResult::Failed(Reason(errno));
    }

    bool Stat(unsigned mask, struct statx& st) const {
        return _name.empty() ? statx(_folder->Fd(), "", AT_EMPTY_PATH, mask, &st) == 0
                             : StatNoFollow(_folder->Fd(), _name.c_str(), mask, st);
    }

    std::shared_ptr<Descriptor> _folder;
    std::string _name;
    bool _isFolder;
};

class PosixBytes final : public ByteSource {
public:
    PosixBytes(int fd, std::uint64_t size) : _fd(fd), _size(size) {}
    ~PosixBytes() override { close(_fd); }
    PosixBytes(const PosixBytes&) = delete;
    PosixBytes& operator=(const PosixBytes&) = delete;

    std::uint64_t Size() const override { return _size; }

    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
        std::size_t done = 0;
        auto* out = static_cast<char*>(buffer);
        while (done < count) {
            const ssize_t n = pread(_fd, out + done, count - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

private:
    int _fd;
    std::uint64_t _size;
};

std::unique_ptr<ByteSource> OpenBytesAt(int dirFd, const std::string& name) {
    // O_NONBLOCK keeps a FIFO from blocking the open.
    const int fd = OpenWithoutAccessTime(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<PosixBytes>(fd, static_cast<std::uint64_t>(st.st_size));
}

// A folder opened by its parent's descriptor: the whole chain the scan stands in stays open, so a component
// swapped for a link afterwards is never followed, and depth is not limited by the length of a path.
class PosixFolder final : public FolderHandle {
public:
    explicit PosixFolder(int fd) : _self(std::make_shared<Descriptor>(fd)) {}

    std::unique_ptr<FolderListing> List(std::string* failure) override {
        // A descriptor of its own, so the listing's position is not shared with this handle.
        const int fd = OpenWithoutAccessTime(_self->Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
        if (!dir) {
            Fail(failure, errno);
            if (fd >= 0) {
                close(fd);
            }
            return nullptr;
        }
        return std::make_unique<PosixListing>(dir);
    }

    std::unique_ptr<FolderHandle> OpenFolder(const std::string& name, std::string* failure) override {
        return OpenFolderAt(_self->Fd(), name.c_str(), failure);
    }

    std::unique_ptr<ItemHandle> OpenItem(const std::string& name, OpenAccess, std::string* failure) override {
        struct statx st {};
        if (!StatNoFollow(_self->Fd(), name.c_str(), STATX_TYPE, st)) {
            Fail(failure, errno);
            return nullptr;
        }
        const EntryKind kind = KindOf(st.stx_mode);
        if (kind != EntryKind::File && kind != EntryKind::Folder) {
            if (failure) {
                *failure = kind == EntryKind::SymbolicLink ? "is a symbolic link (not followed)" : "not a file";
            }
            return nullptr;
        }
        return std::make_unique<PosixItem>(_self, name, kind == EntryKind::Folder);
    }

    std::unique_ptr<ItemHandle> OpenSelf(std::string*) override { return std::make_unique<PosixItem>(_self, "", true); }

    std::unique_ptr<ByteSource> OpenBytes(const std::string& name) override { return OpenBytesAt(_self->Fd(), name); }

    bool IsVolumeTop() override {
        struct statx self {};
        struct statx parent {};
        if (statx(_self->Fd(), "", AT_EMPTY_PATH, STATX_INO, &self) != 0 ||
            statx(_self->Fd(), "..", AT_NO_AUTOMOUNT, STATX_INO, &parent) != 0) {
            return true;
        }
        if ((self.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (self.stx_attributes & STATX_ATTR_MOUNT_ROOT)) {
            return true;
        }
        const bool sameDevice =
            self.stx_dev_major == parent.stx_dev_major && self.stx_dev_minor == parent.stx_dev_minor;
        return !sameDevice || self.stx_ino == parent.stx_ino;
    }

    std::unique_ptr<FolderHandle> OpenParent() override {
        if (IsVolumeTop()) {
            return nullptr;
        }
        return OpenFolderAt(_self->Fd(), "..", nullptr);
    }

    bool IsOnNetwork() override { return IsNetworkFileSystem(_self->Fd()); }

    std::unique_ptr<FolderLock> TryLock(LockMode mode) override { return TryLockFolderFile(Identity(), mode); }

    std::optional<FolderIdentity> Identity() override {
        struct stat st {};
        if (fstat(_self->Fd(), &st) != 0) {
            return std::nullopt;
        }
        return FolderIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    }

    // What the kernel knows of the open descriptor, links already resolved.
    std::optional<std::string> RealPath() override {
        char buffer[PATH_MAX + 1];
        const std::string link = "/proc/self/fd/" + std::to_string(_self->Fd());
        const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer || buffer[0] != '/') {
            return std::nullopt;
        }
        return std::string(buffer, static_cast<std::size_t>(length));
    }

    static std::unique_ptr<FolderHandle> OpenFolderAt(int dirFd, const char* name, std::string* failure) {
        const int fd = OpenWithoutAccessTime(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            Fail(failure, errno == ELOOP || errno == ENOTDIR ? ENOTDIR : errno);
            return nullptr;
        }
        return std::make_unique<PosixFolder>(fd);
    }

private:
    static void Fail(std::string* failure, int error) {
        if (failure) {
            *failure = Reason(error);
        }
    }

    std::shared_ptr<Descriptor> _self;
};

class PosixFileSystem final : public FileSystem {
public:
    PosixFileSystem() { AllowDeepTrees(); }

    std::unique_ptr<FolderListing> OpenListing(const std::string& folder) override {
        auto handle = OpenFolder(folder, nullptr);
        return handle ? handle->List(nullptr) : nullptr;
    }

    std::unique_ptr<FolderHandle> OpenFolder(const std::string& path, std::string* failure) override {
        if (path.empty() || path.find('\0') != std::string::npos) {
            if (failure) {
                *failure = Reason(ENOENT);
            }
            return nullptr;
        }
        return PosixFolder::OpenFolderAt(AT_FDCWD, path.c_str(), failure);
    }

    std::unique_ptr<ItemHandle> Open(const std::string& path, OpenAccess access) override {
        if (path.empty() || path.find('\0') != std::string::npos) {
            return nullptr;
        }
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos) {
            auto current = PosixFolder::OpenFolderAt(AT_FDCWD, ".", nullptr);
            return current ? current->OpenItem(path, access, nullptr) : nullptr;
        }
        if (slash + 1 == path.size()) {
            // "/" or a path ending in a separator names the folder itself.
            auto folder = OpenFolder(path, nullptr);
            return folder ? folder->OpenSelf(nullptr) : nullptr;
        }
        // The folders on the way are resolved as any path is; only the last name is never followed.
        const int fd = open(slash == 0 ? "/" : path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return nullptr;
        }
        return PosixFolder(fd).OpenItem(path.substr(slash + 1), access, nullptr);
    }

    std::unique_ptr<ByteSource> OpenBytes(const std::string& path) override { return OpenBytesAt(AT_FDCWD, path); }

    bool CanSetCreationTime() const override { return false; }

private:
    // A run holds one descriptor per folder level it stands in; the soft limit (often 1 024) is raised to the
    // hard one so that deep trees do not run out.
    static void AllowDeepTrees() {
        struct rlimit limit {};
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_NOFILE, &limit);
        }
    }
};

} // namespace

FileSystem& SystemFileSystem() {
    static PosixFileSystem fs;
    return fs;
}

} // namespace quivet
