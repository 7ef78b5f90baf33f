// POSIX file system: listings with getdents, times with statx and utimensat, never following symbolic links.
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
int OpenWithoutAccessTime(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_NOATIME);
    return fd >= 0 || errno != EPERM ? fd : open(path.c_str(), flags);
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

class PosixItem final : public ItemHandle {
public:
    PosixItem(std::string path, bool folder) : _path(std::move(path)), _folder(folder) {}

    bool IsFolder() const override { return _folder; }

    std::optional<ItemTimes> GetTimes() override {
        struct statx st {};
        if (!StatNoFollow(AT_FDCWD, _path.c_str(), STATX_ATIME | STATX_MTIME | STATX_BTIME, st)) {
            return std::nullopt;
        }
        ItemTimes times;
        times.creation = (st.stx_mask & STATX_BTIME) ? ToFileTime(st.stx_btime) : 0;
        times.lastAccess = ToFileTime(st.stx_atime);
        times.lastWrite = ToFileTime(st.stx_mtime);
        return times;
    }

    // Linux keeps no settable creation time: it is ignored here and the engine knows it.
    bool SetTimes(const FileTime*, const FileTime* lastAccess, const FileTime* lastWrite) override {
        if (!lastAccess && !lastWrite) {
            return true;
        }
        timespec ts[2];
        ts[0] = lastAccess ? ToTimespec(*lastAccess) : timespec{0, UTIME_OMIT};
        ts[1] = lastWrite ? ToTimespec(*lastWrite) : timespec{0, UTIME_OMIT};
        return utimensat(AT_FDCWD, _path.c_str(), ts, AT_SYMLINK_NOFOLLOW) == 0;
    }

private:
    std::string _path;
    bool _folder;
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

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<FolderListing> OpenListing(const std::string& folder) override {
        const int fd = OpenWithoutAccessTime(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            return nullptr;
        }
        DIR* dir = fdopendir(fd);
        if (!dir) {
            close(fd);
            return nullptr;
        }
        return std::make_unique<PosixListing>(dir);
    }

    std::unique_ptr<ItemHandle> Open(const std::string& path, OpenAccess) override {
        struct statx st {};
        if (path.empty() || !StatNoFollow(AT_FDCWD, path.c_str(), STATX_TYPE, st)) {
            return nullptr;
        }
        const EntryKind kind = KindOf(st.stx_mode);
        if (kind != EntryKind::File && kind != EntryKind::Folder) {
            return nullptr;
        }
        return std::make_unique<PosixItem>(path, kind == EntryKind::Folder);
    }

    std::unique_ptr<ByteSource> OpenBytes(const std::string& path) override {
        // O_NONBLOCK keeps a FIFO from blocking the open.
        const int fd = OpenWithoutAccessTime(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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

    bool CanSetCreationTime() const override { return false; }
};

} // namespace

FileSystem& SystemFileSystem() {
    static PosixFileSystem fs;
    return fs;
}

} // namespace quivet
