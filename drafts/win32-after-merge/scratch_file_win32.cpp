// Scratch files on Windows: a uniquely named file in the temporary folder, deleted by the system when closed.
#include "platform/scratch_file.h"

#include "platform/wide_path_win32.h"

#include <fcntl.h>
#include <io.h>

namespace quivet {

// Finds a folder for scratch files and creates a uniquely named one there that the system deletes
// when it is closed. The folder is the first non-empty of TMPDIR, TMP and TEMP, then the system's
// temporary path, then the drive root.
std::string ScratchFolder() {
    for (const wchar_t* name : {L"TMPDIR", L"TMP", L"TEMP"}) {
        const wchar_t* folder = _wgetenv(name);
        if (folder != nullptr && *folder != L'\0') {
            return win32::Narrow(folder);
        }
    }
    wchar_t folder[MAX_PATH + 2] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 2, folder);
    return length > 0 ? win32::Narrow(std::wstring(folder, length)) : std::string("C:\\");
}

std::FILE* CreateScratchFile(std::string& reason) {
    const std::wstring folder = win32::Wide(ScratchFolder());
    wchar_t name[MAX_PATH + 1] = {};
    // With 0 as the unique number, this call also creates the empty file, so the name is reserved
    // before it is reopened.
    if (GetTempFileNameW(folder.c_str(), L"qvt", 0, name) == 0) {
        reason = win32::SystemMessage(GetLastError());
        return nullptr;
    }
    HANDLE h = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        reason = win32::SystemMessage(GetLastError());
        // Removes the reserved empty file that the failed open left behind.
        DeleteFileW(name);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR | _O_BINARY);
    std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "w+b");
    if (file == nullptr) {
        reason = "cannot be opened";
        // Once wrapped, the descriptor owns the handle, so only one of the two is closed.
        fd < 0 ? CloseHandle(h) : _close(fd);
    }
    return file;
}

} // namespace quivet
