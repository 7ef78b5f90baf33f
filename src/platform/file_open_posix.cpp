// C streams on POSIX: names are bytes; "x" makes fopen create only.
#include "platform/file_open.h"

#include <cerrno>
#include <cstring>

namespace quivet {

std::FILE* OpenFileForReading(const std::string& path, std::string& reason) {
    // errno is cleared first so a failure that sets none gets the fixed reason instead of a stale
    // one.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = errno != 0 ? std::strerror(errno) : "the file could not be read";
    }
    return file;
}

std::FILE* CreateNewFile(const std::string& path, bool& exists, std::string& reason) {
    errno = 0;
    // The "x" flag makes fopen fail when the file exists; only EEXIST then sets exists.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    exists = file == nullptr && errno == EEXIST;
    if (file == nullptr) {
        reason = errno != 0 ? std::strerror(errno) : "the file could not be made";
    }
    return file;
}

} // namespace quivet
