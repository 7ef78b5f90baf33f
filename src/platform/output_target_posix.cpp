// Output targets on POSIX: stat to tell them apart, open(2) without O_CREAT/O_TRUNC, connect(2) for a socket.
#include "platform/output_target.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quivet {
namespace {

// A socket cannot be opened by name; its server takes the bytes as a stream (or, failing that, datagrams).
int ConnectToSocket(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    for (const int type : {SOCK_STREAM, SOCK_DGRAM}) {
        const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return -1;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return fd;
        }
        const int error = errno;
        ::close(fd);
        errno = error;
        if (error != EPROTOTYPE) {
            return -1;
        }
    }
    return -1;
}

} // namespace

OutputTarget OutputTargetAt(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return OutputTarget::Missing;
    }
    if (S_ISREG(info.st_mode)) {
        return OutputTarget::RegularFile;
    }
    return S_ISDIR(info.st_mode) ? OutputTarget::Folder : OutputTarget::Stream;
}

std::FILE* OpenStreamForWriting(const std::string& path, std::string& reason) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENXIO) {
        fd = ConnectToSocket(path);
    }
    if (fd < 0) {
        reason = std::strerror(errno);
        return nullptr;
    }
    // Swapped for a regular file since it was looked at: writing into it in place would leave its old tail.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
        ::close(fd);
        reason = "changed while it was being opened";
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

} // namespace quivet
