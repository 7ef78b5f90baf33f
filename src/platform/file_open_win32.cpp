// C streams on Windows: CreateFileW handles on long UTF-16 paths, handed to the C runtime.
#include "platform/file_open.h"
#include "platform/win32_support.h"

#include <fcntl.h>
#include <io.h>

namespace quivet {
namespace {

// Once _open_osfhandle succeeds the descriptor owns the handle, so Release keeps the Handle from
// closing it too; if _fdopen then fails, _close on the descriptor closes the handle as well.
std::FILE* Stream(win32::Handle handle, int flags, const char* mode, std::string& reason) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.Get()), flags | _O_BINARY);
    if (fd < 0) {
        reason = "cannot be opened";
        return nullptr;
    }
    handle.Release();
    std::FILE* file = _fdopen(fd, mode);
    if (file == nullptr) {
        reason = "cannot be opened";
        _close(fd);
    }
    return file;
}

} // namespace

std::FILE* OpenFileForReading(const std::string& path, std::string& reason) {
    // Sharing read and write lets other programs keep the file open, even for writing, while it is
    // read.
    win32::Handle handle(CreateFileW(win32::LongPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid()) {
        reason = win32::ErrorText(GetLastError());
        return nullptr;
    }
    return Stream(std::move(handle), _O_RDONLY, "rb", reason);
}

std::FILE* CreateNewFile(const std::string& path, bool& exists, std::string& reason) {
    // CREATE_NEW fails on an existing file, and FILE_FLAG_OPEN_REPARSE_POINT opens a link at the
    // end of the path itself instead of following it.
    win32::Handle handle(CreateFileW(win32::LongPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    exists = false;
    if (!handle.Valid()) {
        const DWORD error = GetLastError();
        // Either code means something is already there.
        exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        reason = win32::ErrorText(error);
        return nullptr;
    }
    return Stream(std::move(handle), _O_WRONLY, "wb", reason);
}

} // namespace quivet
