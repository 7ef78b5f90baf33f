// FlushFileBuffers of a file by name.
#include "platform/file_sync.h"

#include "platform/wide_path_win32.h"

namespace quivet {

bool FlushFileToDisk(const std::string& path) {
    win32::Handle file(CreateFileW(win32::LongPath(path).c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.Valid() && FlushFileBuffers(file.Get());
}

} // namespace quivet
