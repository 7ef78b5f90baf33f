// Lock files in the user's runtime folder ($XDG_RUNTIME_DIR, /run/user/UID), else in a private folder of /tmp.
#include "platform/lock_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quivet {
namespace {

class FileLock final : public FolderLock {
public:
    explicit FileLock(int fd) : _fd(fd) {}
    ~FileLock() override {
        if (_fd >= 0) {
            close(_fd); // the kernel lets the lock go with the descriptor, also when the process is killed
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int _fd;
};

// A folder only this user can write: ours, not a link, no write or search bits for anyone else. Anything
// else (a folder another user planted in /tmp) is not trusted with our locks.
int OpenPrivateFolder(int at, const char* path) {
    const int fd = openat(at, path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 0022) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

int OpenOrMakePrivateFolder(int at, const char* path) {
    if (mkdirat(at, path, 0700) != 0 && errno != EEXIST) {
        return -1;
    }
    return OpenPrivateFolder(at, path);
}

// The folder of this user's lock files, opened once per process; -1 when there is none to trust.
int FolderOfLocks() {
    static const int folder = [] {
        std::string runtime;
        if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && xdg[0] == '/') {
            runtime = xdg;
        } else {
            runtime = "/run/user/" + std::to_string(geteuid());
        }
        if (const int base = OpenPrivateFolder(AT_FDCWD, runtime.c_str()); base >= 0) {
            const int locks = OpenOrMakePrivateFolder(base, "quivet-locks");
            close(base);
            if (locks >= 0) {
                return locks;
            }
        }
        const std::string temporary = "/tmp/quivet-locks-" + std::to_string(geteuid());
        return OpenOrMakePrivateFolder(AT_FDCWD, temporary.c_str());
    }();
    return folder;
}

} // namespace

std::unique_ptr<FolderLock> TryLockFolderFile(const std::optional<FolderIdentity>& identity, LockMode mode) {
    const int folder = identity ? FolderOfLocks() : -1;
    if (folder < 0) {
        return std::make_unique<FileLock>(-1);
    }
    char name[64];
    std::snprintf(name, sizeof name, "%" PRIx64 "-%" PRIx64 ".lock", identity->device, identity->inode);
    // The files stay (empty) after use: removing one could drop a lock another run has just taken on it.
    const int fd = openat(folder, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return std::make_unique<FileLock>(-1);
    }
    if (flock(fd, (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? nullptr : std::make_unique<FileLock>(-1);
    }
    return std::make_unique<FileLock>(fd);
}

} // namespace quivet
