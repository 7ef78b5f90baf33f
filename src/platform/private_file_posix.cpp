// POSIX private files: O_EXCL and O_NOFOLLOW creation with mode 0600, folders with mode 0700.
#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace quivet {
namespace {

IoResult Failed(int error) {
    return IoResult::Failed(std::system_category().message(error));
}

class PosixAppendFile final : public AppendFile {
public:
    explicit PosixAppendFile(int fd) : _fd(fd) {}
    ~PosixAppendFile() override {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    PosixAppendFile(const PosixAppendFile&) = delete;
    PosixAppendFile& operator=(const PosixAppendFile&) = delete;

    IoResult Append(std::string_view bytes) override {
        while (!bytes.empty()) {
            if (_fd < 0) {
                return Failed(EBADF);
            }
            const ssize_t n = ::write(_fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return Failed(n < 0 ? errno : ENOSPC);
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return {};
    }

    IoResult Sync() override {
        return _fd >= 0 && ::fdatasync(_fd) == 0 ? IoResult{} : Failed(_fd < 0 ? EBADF : errno);
    }

    IoResult Close() override {
        if (_fd < 0) {
            return Failed(EBADF);
        }
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0 ? IoResult{} : Failed(errno);
    }

private:
    int _fd;
};

// Files are made only in folders of the user's own, or of root: a folder another user owns could have its
// journals replaced or removed under the run.
IoResult OwnFolder(const struct stat& st) {
    return st.st_uid == ::geteuid() || st.st_uid == 0 ? IoResult{} : Failed(EPERM);
}

} // namespace

std::unique_ptr<AppendFile> CreatePrivateFile(const std::string& path, std::string* failure) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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

} // namespace quivet
