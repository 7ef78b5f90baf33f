// FlushFileBuffers of a file by name.
#include "platform/file_sync.h"
#include "platform/win32_support.h"

namespace quivet {

bool FlushFileToDisk(const std::string& path) {
    // FlushFileBuffers needs write access, so the file is opened for writing without following a
    // link at its end; if it cannot be opened the result is false.
    win32::Handle file(CreateFileW(win32::LongPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return file.Valid() && FlushFileBuffers(file.Get()) != 0;
}

} // namespace quivet
