/*
 * Reads a whole file through one stdio handle in 64 KiB chunks, refusing it as soon as its bytes
 * pass the limit, and reports every failure as a std::runtime_error naming the file and the
 * reason.
 */
#include "settings/file_bytes.h"

#include "platform/file_open.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace quivet {
namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& reason) {
    throw std::runtime_error(fileName + ": " + reason);
}

std::string Reason(int error) {
    return error != 0 ? std::strerror(error) : "the file could not be read";
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::string ReadFileBytes(const std::string& fileName, std::size_t maxBytes) {
    // A name that is empty or holds a NUL is refused before any open.
    if (fileName.empty() || fileName.find('\0') != std::string::npos) {
        Fail(fileName, "invalid file name");
    }
    std::string reason;
    std::unique_ptr<std::FILE, FileCloser> file(OpenFileForReading(fileName, reason));
    if (!file) {
        Fail(fileName, reason);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        // Cleared before each read, so a read error reports its own cause, or the generic reason
        // when none was set.
        errno = 0;
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, count);
        if (bytes.size() > maxBytes) {
            Fail(fileName, "the file is too large");
        }
        // A short read means end of file or an error; ferror below tells them apart.
        if (count < sizeof buffer) {
            break;
        }
    }
    if (std::ferror(file.get()) != 0) {
        Fail(fileName, Reason(errno));
    }
    return bytes;
}

} // namespace quivet
