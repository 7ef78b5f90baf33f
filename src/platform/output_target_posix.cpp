// Output targets on POSIX: stat to tell them apart, access(2) for the rights, open(2) without O_CREAT/O_TRUNC,
// connect(2) for a socket, a copy of the descriptor for /dev/stdout and its kin.
#include "platform/output_target.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quivet {
namespace {

std::optional<int> DescriptorNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::atoi(std::string(digits).c_str());
}

// The descriptor a name stands for by its text alone: these names reopen a file, which would lose the
// descriptor's position and append mode, or (for a file behind it) be replaced by a rename through the link.
std::optional<int> DescriptorNamedBy(std::string_view path) {
    if (path == "/dev/stdin") {
        return 0;
    }
    if (path == "/dev/stdout") {
        return 1;
    }
    if (path == "/dev/stderr") {
        return 2;
    }
    const std::string ownProcess = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                          std::string_view("/proc/thread-self/fd/"), std::string_view(ownProcess)}) {
        if (path.substr(0, prefix.size()) == prefix) {
            return DescriptorNumber(path.substr(prefix.size()));
        }
    }
    return std::nullopt;
}

// The folder part of `path` as text: "." for a bare name, "/" for a name in the root.
std::string ParentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows the user's own links (a "log" pointing at /dev/stdout) to a descriptor name; the magic links under
// /proc are never read, since they lead to the file itself.
std::optional<int> DescriptorBehind(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        if (const auto descriptor = DescriptorNamedBy(current)) {
            return descriptor;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) {
            return std::nullopt;
        }
        const std::string next(target, static_cast<std::size_t>(length));
        current = next.front() == '/' ? next : ParentOf(current) + "/" + next;
    }
    return std::nullopt;
}

// The system's reason why this user may not have `mode` access to `path`; "" when it may.
std::string AccessRefusal(const std::string& path, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0 ? std::string() : std::strerror(errno);
}

std::string DescriptorRefusal(int descriptor) {
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0) {
        return std::strerror(errno);
    }
    return (flags & O_ACCMODE) == O_RDONLY ? "not open for writing" : "";
}

// A regular file is replaced by a new file made beside its final target, so both must be writable.
std::string RegularFileRefusal(const std::string& path) {
    if (std::string refusal = AccessRefusal(path, W_OK); !refusal.empty()) {
        return refusal;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return "the file is read-only";
    }
    char* finalPath = ::realpath(path.c_str(), nullptr);
    if (finalPath == nullptr) {
        return std::strerror(errno);
    }
    const std::string folder = ParentOf(finalPath);
    std::free(finalPath);
    const std::string refusal = AccessRefusal(folder, W_OK | X_OK);
    return refusal.empty() ? refusal : "no new file can be made in " + folder + " to replace it: " + refusal;
}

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
    if (DescriptorBehind(path)) {
        return OutputTarget::Descriptor;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode)) {
            return OutputTarget::RegularFile;
        }
        return S_ISDIR(info.st_mode) ? OutputTarget::Folder : OutputTarget::Stream;
    }
    if (::lstat(path.c_str(), &info) == 0) {
        return OutputTarget::DanglingLink;
    }
    return ::stat(ParentOf(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? OutputTarget::Missing
                                                                               : OutputTarget::NoFolder;
}

std::string WriteRefusal(const std::string& path, OutputTarget target) {
    switch (target) {
    case OutputTarget::Descriptor:
        return DescriptorRefusal(DescriptorBehind(path).value_or(-1));
    case OutputTarget::RegularFile:
        return RegularFileRefusal(path);
    case OutputTarget::Stream:
        return AccessRefusal(path, W_OK);
    case OutputTarget::Missing:
        return AccessRefusal(ParentOf(path), W_OK | X_OK);
    case OutputTarget::Folder:
    case OutputTarget::DanglingLink:
    case OutputTarget::NoFolder:
        break;
    }
    return {};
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

std::FILE* OpenDescriptorForWriting(const std::string& path, std::string& reason) {
    const int descriptor = DescriptorBehind(path).value_or(-1);
    reason = DescriptorRefusal(descriptor);
    if (!reason.empty()) {
        return nullptr;
    }
    const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    std::FILE* file = copy < 0 ? nullptr : ::fdopen(copy, "wb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        if (copy >= 0) {
            ::close(copy);
        }
    }
    return file;
}

} // namespace quivet
