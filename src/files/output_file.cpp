/*
 * Writes a file the user named through a write callback. "-" goes to standard output, an existing
 * stream target is written in place, and anything else is replaced atomically. Every failure is
 * raised as std::runtime_error naming the target.
 */
#include "files/output_file.h"

#include "files/atomic_file.h"
#include "platform/output_target.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quivet {
namespace {

[[noreturn]] void Fail(const std::string& name, const std::string& reason) {
    throw std::runtime_error(name + ": " + reason);
}

std::string LastError() {
    // errno of zero means the failure set no system reason, so a fixed text is used.
    return errno != 0 ? std::strerror(errno) : "the file could not be written";
}

void WriteInPlace(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    std::string reason;
    std::FILE* file = OpenStreamForWriting(path, reason);
    if (file == nullptr) {
        Fail(path, reason);
    }
    errno = 0;
    const bool written = write(file) && std::fflush(file) == 0;
    // The reason is taken before fclose, which may overwrite errno.
    reason = LastError();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        // If writing succeeded but closing failed, the close's errno is reported; otherwise the
        // earlier reason is kept.
        Fail(path, written ? LastError() : reason);
    }
}

void WriteStandardOutput(const std::function<bool(std::FILE*)>& write) {
    errno = 0;
    if (!write(stdout) || std::fflush(stdout) != 0) {
        Fail("standard output", LastError());
    }
}

} // namespace

void WriteOutputFile(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    if (path == kStandardOutputName) {
        WriteStandardOutput(write);
        return;
    }
    switch (OutputTargetAt(path)) {
    case OutputTarget::Stream:
        WriteInPlace(path, write);
        return;
    case OutputTarget::Folder:
        // Fail never returns, so nothing falls through into the atomic write.
        Fail(path, "is a folder");
    case OutputTarget::Missing:
    case OutputTarget::RegularFile:
        break;
    }
    WriteFileAtomically(path, write);
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    WriteOutputFile(
        path, [bytes](std::FILE* file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); });
}

} // namespace quivet
