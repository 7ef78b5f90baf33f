/*
 * Routes a named output to one of three writers: standard output for "-", WriteInPlace for streams
 * and descriptors, and WriteFileAtomically for regular or missing files. Refuse runs first in both
 * CheckOutputTarget and WriteOutputFile, so the check before a run and the write itself apply the
 * same rules. Failures become std::runtime_error built by Fail from the name and errno's text.
 */
#include "export/output_file.h"

#include "export/atomic_file.h"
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
    return errno != 0 ? std::strerror(errno) : "the file could not be written";
}

using Opener = std::FILE* (*)(const std::string& path, std::string& reason);

void WriteInPlace(const std::string& path, Opener open, const std::function<bool(std::FILE*)>& write) {
    // What the program has printed itself goes first when the descriptor is its own standard output or error.
    std::fflush(stdout);
    std::fflush(stderr);
    std::string reason;
    std::FILE* file = open(path, reason);
    if (file == nullptr) {
        Fail(path, reason);
    }
    // Cleared so that an errno left from earlier calls is not reported as this write's reason.
    errno = 0;
    const bool written = write(file) && std::fflush(file) == 0;
    // Taken before fclose, which may change errno. When only the close fails, LastError is read
    // again afterwards instead.
    reason = LastError();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        Fail(path, written ? LastError() : reason);
    }
}

void WriteStandardOutput(const std::function<bool(std::FILE*)>& write) {
    errno = 0;
    // Standard output is flushed but never closed.
    if (!write(stdout) || std::fflush(stdout) != 0) {
        Fail("standard output", LastError());
    }
}

// Folders are never made here: a mistyped folder must not turn into a new tree of folders.
void Refuse(const std::string& path, OutputTarget target) {
    // Fail never returns, so the first three cases end there without a break.
    switch (target) {
    case OutputTarget::Folder:
        Fail(path, "is a folder");
    case OutputTarget::DanglingLink:
        Fail(path, "is a symbolic link to nothing (its target does not exist)");
    case OutputTarget::NoFolder:
        Fail(path, "the folder it would go into does not exist");
    case OutputTarget::Missing:
    case OutputTarget::RegularFile:
    case OutputTarget::Stream:
    case OutputTarget::Descriptor:
        break;
    }
    // The targets left are refused when WriteRefusal gives a non-empty reason.
    if (const std::string refusal = WriteRefusal(path, target); !refusal.empty()) {
        Fail(path, refusal);
    }
}

} // namespace

void CheckOutputTarget(const std::string& path) {
    if (path != kStandardOutputName) {
        Refuse(path, OutputTargetAt(path));
    }
}

void WriteOutputFile(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    if (path == kStandardOutputName) {
        WriteStandardOutput(write);
        return;
    }
    const OutputTarget target = OutputTargetAt(path);
    Refuse(path, target);
    switch (target) {
    case OutputTarget::Stream:
        WriteInPlace(path, OpenStreamForWriting, write);
        return;
    case OutputTarget::Descriptor:
        WriteInPlace(path, OpenDescriptorForWriting, write);
        return;
    // Refuse has already thrown for Folder, DanglingLink and NoFolder, so only Missing and
    // RegularFile arrive here; the others keep the switch covering every target.
    case OutputTarget::Missing:
    case OutputTarget::RegularFile:
    case OutputTarget::Folder:
    case OutputTarget::DanglingLink:
    case OutputTarget::NoFolder:
        WriteFileAtomically(path, write);
    }
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    WriteOutputFile(
        path, [bytes](std::FILE* file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); });
}

} // namespace quivet
