// Output targets on Windows: attributes tell files and folders from devices ("NUL", "CON", pipes), which are
// opened for writing without creating or truncating anything.
#include "platform/output_target.h"

#include "platform/wide_path_win32.h"

#include <fcntl.h>
#include <io.h>

namespace quivet {

OutputTarget OutputTargetAt(const std::string& path) {
    const std::wstring wide = win32::Wide(path);
    // Device names ("NUL", "CON", "\\.\pipe\x") are no paths on a volume: they keep their plain form.
    win32::Handle h(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.Valid()) {
        return OutputTarget::Missing;
    }
    if (GetFileType(h.Get()) != FILE_TYPE_DISK) {
        return OutputTarget::Stream;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h.Get(), &info)) {
        return OutputTarget::Missing;
    }
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? OutputTarget::Folder : OutputTarget::RegularFile;
}

std::FILE* OpenStreamForWriting(const std::string& path, std::string& reason) {
    HANDLE h = CreateFileW(win32::Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        reason = win32::SystemMessage(GetLastError());
        return nullptr;
    }
    // Swapped for a file on a volume since it was looked at: writing into it in place would leave its old tail.
    if (GetFileType(h) == FILE_TYPE_DISK) {
        CloseHandle(h);
        reason = "changed while it was being opened";
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        reason = "cannot be written";
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        reason = "cannot be written";
        _close(fd);
    }
    return file;
}

} // namespace quivet
