// Scratch files on POSIX: mkstemp in TMPDIR, unlinked at once so nothing is left behind, even after a crash.
#include "platform/scratch_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace quivet {

std::string ScratchFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? std::string(folder) : std::string("/tmp");
}

std::FILE* CreateScratchFile(std::string& reason) {
    const std::string pattern = ScratchFolder() + "/quivet-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return nullptr;
    }
    ::unlink(name.data());
    std::FILE* file = ::fdopen(fd, "w+b");
    if (file == nullptr) {
        reason = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

} // namespace quivet
