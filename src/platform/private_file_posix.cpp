// POSIX private files: O_EXCL and O_NOFOLLOW creation with mode 0600, folders with mode 0700.
#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace quivet {
namespace {

IoResult Failed(int error) {
    return IoResult::Failed(std::system_category().message(error));
}

// Appending by copying into a shared mapping of space allocated ahead, one window of the file at a time: no
// system call per line, and what is copied belongs to the system at once, so a killed process loses nothing it
// appended. The space not yet used reads as zero bytes until Close cuts the file to what was appended. Where
// space cannot be allocated ahead or mapped, every append is a write of its own.
class PosixAppendFile final : public AppendFile {
public:
    explicit PosixAppendFile(int fd) : _fd(fd) { _mapped = MapWindow(0); }
    ~PosixAppendFile() override {
        if (_fd >= 0) {
            Close();
        }
    }
    PosixAppendFile(const PosixAppendFile&) = delete;
    PosixAppendFile& operator=(const PosixAppendFile&) = delete;

    IoResult Append(std::string_view bytes) override {
        if (_fd < 0) {
            return Failed(EBADF);
        }
        // After a failed append the file may end in part of it: nothing more may be appended after that.
        if (!_failure.Ok() || bytes.empty()) {
            return _failure;
        }
        _failure = _mapped ? CopyLastByteLast(bytes) : Write(bytes);
        return _failure;
    }

    // fdatasync also forces out the pages written through the mapping: the kernel marks them dirty when first
    // written.
    IoResult Sync() override {
        if (_fd < 0) {
            return Failed(EBADF);
        }
        return ::fdatasync(_fd) == 0 ? IoResult{} : Failed(errno);
    }

    IoResult Close() override {
        if (_fd < 0) {
            return Failed(EBADF);
        }
        IoResult done;
        Unmap();
        if (_allocated > _used && ::ftruncate(_fd, static_cast<off_t>(_used)) != 0) {
            done = Failed(errno);
        }
        const int fd = _fd;
        _fd = -1;
        if (::close(fd) != 0 && done.Ok()) {
            done = Failed(errno);
        }
        return done;
    }

private:
    static constexpr std::uint64_t kWindowBytes = std::uint64_t{1} << 20;

    // Allocates and maps the window starting at `start`: allocated for real, since a page of a sparse file
    // could fail to be written (SIGBUS) where the disk is full.
    bool MapWindow(std::uint64_t start) {
        if (const int error = ::posix_fallocate(_fd, static_cast<off_t>(start), kWindowBytes); error != 0) {
            _mapError = error;
            return false;
        }
        _allocated = start + kWindowBytes;
        void* map = ::mmap(nullptr, kWindowBytes, PROT_READ | PROT_WRITE, MAP_SHARED, _fd, static_cast<off_t>(start));
        if (map == MAP_FAILED) {
            _mapError = errno;
            return false;
        }
        _window = static_cast<char*>(map);
        _windowStart = start;
        return true;
    }

    void Unmap() {
        if (_window) {
            ::munmap(_window, kWindowBytes);
            _window = nullptr;
        }
    }

    // The last byte (a line's end) goes last: a process killed within the copy leaves an unfinished line.
    IoResult CopyLastByteLast(std::string_view bytes) {
        if (IoResult copied = Copy(bytes.substr(0, bytes.size() - 1)); !copied.Ok()) {
            return copied;
        }
        std::atomic_thread_fence(std::memory_order_release);
        return Copy(bytes.substr(bytes.size() - 1));
    }

    IoResult Copy(std::string_view bytes) {
        while (!bytes.empty()) {
            if (_used == _windowStart + kWindowBytes) {
                Unmap();
                if (!MapWindow(_used)) {
                    return Failed(_mapError);
                }
            }
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), _windowStart + kWindowBytes - _used));
            std::memcpy(_window + (_used - _windowStart), bytes.data(), n);
            _used += n;
            bytes.remove_prefix(n);
        }
        return {};
    }

    IoResult Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::pwrite(_fd, bytes.data(), bytes.size(), static_cast<off_t>(_used));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return Failed(n < 0 ? errno : ENOSPC);
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
            _used += static_cast<std::uint64_t>(n);
        }
        return {};
    }

    int _fd;
    bool _mapped = false;           // appends go through the mapping
    char* _window = nullptr;        // the mapped window of the file
    std::uint64_t _windowStart = 0; // its offset in the file
    std::uint64_t _used = 0;        // bytes appended
    std::uint64_t _allocated = 0;   // bytes of the file allocated ahead (zeros beyond _used)
    int _mapError = 0;
    IoResult _failure; // the first failed append's
};

// Files are made only in folders of the user's own, or of root: a folder another user owns could have its
// journals replaced or removed under the run.
IoResult OwnFolder(const struct stat& st) {
    return st.st_uid == ::geteuid() || st.st_uid == 0 ? IoResult{} : Failed(EPERM);
}

} // namespace

std::unique_ptr<AppendFile> CreatePrivateFile(const std::string& path, std::string* failure) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (failure) {
            *failure = std::system_category().message(errno);
        }
        return nullptr;
    }
    return std::make_unique<PosixAppendFile>(fd);
}

IoResult MakePrivateFolders(const std::string& path) {
    if (path.empty()) {
        return Failed(ENOENT);
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode) ? OwnFolder(st) : Failed(ENOTDIR);
    }
    if (errno != ENOENT) {
        return Failed(errno);
    }
    const std::size_t slash = path.find_last_of('/', path.size() - 1);
    if (slash != std::string::npos && slash > 0) {
        if (IoResult above = MakePrivateFolders(path.substr(0, slash)); !above.Ok()) {
            return above;
        }
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return Failed(errno);
    }
    // A folder that appeared meanwhile must still be a folder and no link.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return Failed(ENOTDIR);
    }
    return OwnFolder(st);
}

IoResult RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? IoResult{} : Failed(errno);
}

std::optional<std::string> UserDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        return std::string(data);
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return std::string(home) + "/.local/share";
    }
    return std::nullopt;
}

const char* UserDataFolderUnknownReason() {
    return "neither XDG_DATA_HOME nor HOME is set";
}

} // namespace quivet
