// Output targets on Windows: a handle opened on the path tells a disk file or folder from a device or a pipe
// ("NUL", "CON", "\\.\pipe\NAME"), which is written in place. Windows names no descriptors by path, so
// nothing here is a Descriptor target.
#include "platform/output_target.h"
#include "platform/win32_support.h"

#include <fcntl.h>
#include <io.h>

namespace quivet {
namespace {

// GetFileAttributesW looks at a link itself, not at what it leads to.
bool IsLinkItself(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win32::LongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace

OutputTarget OutputTargetAt(const std::string& path) {
    // No access asked: only what the path names is looked at, following links as opening for writing will.
    win32::Handle handle(CreateFileW(win32::LongPath(path).c_str(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.Valid()) {
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
            return IsLinkItself(path) ? OutputTarget::DanglingLink : OutputTarget::Missing;
        case ERROR_PATH_NOT_FOUND:
            return IsLinkItself(path) ? OutputTarget::DanglingLink : OutputTarget::NoFolder;
        default:
            return OutputTarget::RegularFile;
        }
    }
    if (GetFileType(handle.Get()) != FILE_TYPE_DISK) {
        return OutputTarget::Stream;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle.Get(), &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return OutputTarget::Folder;
    }
    return OutputTarget::RegularFile;
}

// The read-only attribute stops a replacement for every user; other rights show only when the write is tried.
std::string WriteRefusal(const std::string& path, OutputTarget target) {
    if (target != OutputTarget::RegularFile) {
        return {};
    }
    const DWORD attributes = GetFileAttributesW(win32::LongPath(path).c_str());
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return readOnly ? "the file is read-only" : "";
}

std::FILE* OpenStreamForWriting(const std::string& path, std::string& reason) {
    win32::Handle handle(CreateFileW(win32::LongPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
    if (!handle.Valid()) {
        reason = win32::ErrorText(GetLastError());
        return nullptr;
    }
    // Swapped for a file on disk since it was looked at: writing into it in place would leave its old tail.
    if (GetFileType(handle.Get()) == FILE_TYPE_DISK) {
        reason = "changed while it was being opened";
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.Get()), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        reason = "cannot be opened";
        return nullptr;
    }
    handle.Release();
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        reason = "cannot be opened";
        _close(fd);
    }
    return file;
}

std::FILE* OpenDescriptorForWriting(const std::string&, std::string& reason) {
    reason = "no descriptor is named by a path on this system";
    return nullptr;
}

} // namespace quivet
