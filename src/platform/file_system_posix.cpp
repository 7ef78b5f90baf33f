// POSIX file system: listings with getdents, times with statx and utimensat, never following symbolic links.
#include "platform/file_system.h"

#include "platform/folder_descriptor_posix.h"
#include "platform/lock_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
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

// A folder's entries read with getdents64 straight from a descriptor: no fdopendir, which would ask for the
// folder's attributes once more (a round trip on a share).
class PosixListing final : public FolderListing {
public:
    // Reads `fd`: the folder's own descriptor, whose position the listing holds until it ends, or one of its own.
    PosixListing(std::shared_ptr<FolderDescriptor> folder, int fd) : _folder(std::move(folder)), _fd(fd) {}
    ~PosixListing() override {
        if (_fd == _folder->Fd()) {
            _folder->ReleasePosition();
        } else {
            close(_fd);
        }
    }
    PosixListing(const PosixListing&) = delete;
    PosixListing& operator=(const PosixListing&) = delete;

    bool Next(FolderEntry& entry) override {
        while (const dirent64* d = NextRecord()) {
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
            // The other times come with the same request: a folder's own times then need no second one.
            if (StatNoFollow(_fd, d->d_name, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_ATIME | STATX_BTIME, st)) {
                entry.kind = KindOf(st.stx_mode);
                entry.size = static_cast<std::int64_t>(st.stx_size);
                entry.lastWrite = ToFileTime(st.stx_mtime);
                entry.lastWriteIsExact = true;
                entry.creation = (st.stx_mask & STATX_BTIME) ? ToFileTime(st.stx_btime) : 0;
                entry.lastAccess = ToFileTime(st.stx_atime);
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
    // The next record, reading the next block of them when this one is used up; null at the end or on an error.
    const dirent64* NextRecord() {
        if (_at >= _filled) {
            const ssize_t read = _ended ? 0 : getdents64(_fd, _buffer.data(), _buffer.size());
            if (read <= 0) {
                _ended = true;
                return nullptr;
            }
            _filled = static_cast<std::size_t>(read);
            _at = 0;
        }
        const auto* record = reinterpret_cast<const dirent64*>(_buffer.data() + _at);
        _at += record->d_reclen;
        return record;
    }

    std::shared_ptr<FolderDescriptor> _folder;
    int _fd;
    alignas(dirent64) std::array<char, 32768> _buffer{};
    std::size_t _filled = 0;
    std::size_t _at = 0;
    bool _ended = false;
};

std::string Reason(int error) {
    return std::system_category().message(error);
}

// An entry reached by its name inside an open folder, or (empty name) the open folder itself.
class PosixItem final : public ItemHandle {
public:
    PosixItem(std::shared_ptr<FolderDescriptor> folder, std::string name, bool isFolder)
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
    // The owner comes from the item's last stat, which the run made just before for its times.
    IoResult CheckWritable() override {
        if (_folder->Facts().readOnly) {
            return IoResult::Failed(Reason(EROFS));
        }
        if (geteuid() == 0) {
            return {};
        }
        if (!_owner && _name.empty()) {
            _owner = _folder->Owner();
        }
        struct statx st {};
        if (!_owner && !Stat(STATX_UID, st)) {
            return IoResult::Failed(Reason(errno));
        }
        if (*_owner != geteuid()) {
            return IoResult::Failed(Reason(EPERM));
        }
        return {};
    }

    TimeRange HoldableTimes() override { return _folder->Facts().holdable; }

private:
    IoResult Write(const timespec (&ts)[2]) {
        const int done = _name.empty() ? futimens(_folder->Fd(), ts)
                                       : utimensat(_folder->Fd(), _name.c_str(), ts, AT_SYMLINK_NOFOLLOW);
        return done == 0 ? IoResult{} : IoResult::Failed(Reason(errno));
    }

    // Every stat also notes the owner, and for the folder itself where it lies: both come with it for free.
    bool Stat(unsigned mask, struct statx& st) {
        mask |= STATX_UID | STATX_MNT_ID;
        const bool done = _name.empty() ? statx(_folder->Fd(), "", AT_EMPTY_PATH, mask, &st) == 0
                                        : StatNoFollow(_folder->Fd(), _name.c_str(), mask, st);
        if (done) {
            _owner = st.stx_uid;
            if (_name.empty()) {
                _folder->NoteDevice(st);
            }
        }
        return done;
    }

    std::shared_ptr<FolderDescriptor> _folder;
    std::string _name;
    bool _isFolder;
    std::optional<std::uint32_t> _owner;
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
    PosixFolder(int fd, std::shared_ptr<DeviceFactsCache> facts)
        : _self(std::make_shared<FolderDescriptor>(fd, std::move(facts))) {}

    // Through the descriptor the folder was opened with: on a share, opening it again is one more round trip.
    std::unique_ptr<FolderListing> List(std::string* failure) override {
        if (_self->TakePosition()) {
            return std::make_unique<PosixListing>(_self, _self->Fd());
        }
        // Another listing holds that position: a descriptor of its own keeps the two apart.
        const int fd = OpenWithoutAccessTime(_self->Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            Fail(failure, errno);
            return nullptr;
        }
        return std::make_unique<PosixListing>(_self, fd);
    }

    std::unique_ptr<FolderHandle> OpenFolder(const std::string& name, std::string* failure) override {
        return OpenFolderAt(_self->Fd(), name.c_str(), failure, _self->FactsCache());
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
        return OpenFolderAt(_self->Fd(), "..", nullptr, _self->FactsCache());
    }

    bool IsOnNetwork() override { return _self->Facts().onNetwork; }

    void LearnOwnFacts() override { _self->LearnDevice(); }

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

    static std::unique_ptr<FolderHandle> OpenFolderAt(int dirFd, const char* name, std::string* failure,
                                                      std::shared_ptr<DeviceFactsCache> facts) {
        const int fd = OpenWithoutAccessTime(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            Fail(failure, errno == ELOOP || errno == ENOTDIR ? ENOTDIR : errno);
            return nullptr;
        }
        return std::make_unique<PosixFolder>(fd, std::move(facts));
    }

private:
    static void Fail(std::string* failure, int error) {
        if (failure) {
            *failure = Reason(error);
        }
    }

    std::shared_ptr<FolderDescriptor> _self;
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
        // Each folder opened by its path starts a tree of its own, which learns its file systems afresh.
        return PosixFolder::OpenFolderAt(AT_FDCWD, path.c_str(), failure, std::make_shared<DeviceFactsCache>());
    }

    std::unique_ptr<ItemHandle> Open(const std::string& path, OpenAccess access) override {
        if (path.empty() || path.find('\0') != std::string::npos) {
            return nullptr;
        }
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos) {
            auto current = PosixFolder::OpenFolderAt(AT_FDCWD, ".", nullptr, std::make_shared<DeviceFactsCache>());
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
        return PosixFolder(fd, std::make_shared<DeviceFactsCache>()).OpenItem(path.substr(slash + 1), access, nullptr);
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
