// fsync of a file by name.
#include "platform/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

namespace quivet {

bool FlushFileToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    const bool flushed = ::fsync(fd) == 0;
    return ::close(fd) == 0 && flushed;
}

} // namespace quivet
