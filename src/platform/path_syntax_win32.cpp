// The root of a Windows path: a drive ("C:\"), a share ("\\server\share\") or the current drive's "\".
#include "platform/path_syntax.h"

namespace quivet {

std::size_t PathRootLength(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') {
        return path.size() >= 3 && IsPathSeparator(path[2]) ? 3 : 2;
    }
    if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
        std::size_t pos = path.find_first_of(kPathSeparators, 2);
        pos = pos == std::string_view::npos ? pos : path.find_first_of(kPathSeparators, pos + 1);
        return pos == std::string_view::npos ? path.size() : pos + 1;
    }
    return !path.empty() && IsPathSeparator(path[0]) ? 1 : 0;
}

} // namespace quivet
