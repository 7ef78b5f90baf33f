// Scratch files on Windows: a new file in the temporary folder opened to be deleted when it is closed, so
// nothing is left behind, even after a crash.
#include "platform/scratch_file.h"
#include "platform/win32_support.h"

#include <atomic>
#include <fcntl.h>
#include <io.h>

namespace quivet {

std::string ScratchFolder() {
    wchar_t folder[MAX_PATH + 1] = {};
    // On success the length excludes the NUL. A buffer too small yields the needed size instead,
    // and failure yields 0; both give empty text and so ".".
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    std::wstring text(folder, length <= MAX_PATH ? length : 0);
    // Keeps at least three characters, so "C:\" stays whole.
    while (text.size() > 3 && text.back() == L'\\') {
        text.pop_back();
    }
    return text.empty() ? std::string(".") : win32::Utf8(text);
}

std::FILE* CreateScratchFile(std::string& reason) {
    static std::atomic<unsigned> counter{0};
    const std::wstring folder = win32::LongPath(ScratchFolder());
    // Names join the process id, tick count and a counter shared by threads. A clash
    // (ERROR_FILE_EXISTS) tries another name, up to 16 times.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::wstring name = L"quivet-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(counter++) + L".tmp";
        // Share mode 0 keeps others out, and FILE_FLAG_DELETE_ON_CLOSE removes the file when its
        // last handle closes.
        win32::Handle file(CreateFileW(win32::Join(folder, name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!file.Valid()) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS) {
                continue;
            }
            reason = win32::ErrorText(error);
            return nullptr;
        }
        // If this fails, the Handle still owns the file and closing it deletes the file.
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file.Get()), _O_RDWR | _O_BINARY);
        if (fd < 0) {
            break;
        }
        // From here the descriptor owns the handle, so _close or fclose deletes the file.
        file.Release();
        if (std::FILE* stream = _fdopen(fd, "w+b")) {
            return stream;
        }
        _close(fd);
        break;
    }
    reason = "no scratch file could be made";
    return nullptr;
}

} // namespace quivet
