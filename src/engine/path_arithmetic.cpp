#include "engine/path_arithmetic.h"

#include "platform/path_syntax.h"

namespace quivet {

std::string ParentOfPath(std::string_view path) {
    const auto last = path.find_last_of(kPathSeparators);
    if (last == std::string_view::npos) {
        return {};
    }
    // A separator that follows another one (or starts the path, or ends a drive root) belongs to the root and
    // stays.
    const bool keep = last == 0 || IsPathSeparator(path[last - 1]) || last < PathRootLength(path);
    return std::string(path.substr(0, keep ? last + 1 : last));
}

std::string NameOfPath(std::string_view path) {
    const auto last = path.find_last_of(kPathSeparators);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string WithoutTrailingSeparator(std::string_view path) {
    if (path.size() > 1 && IsPathSeparator(path.back()) && path.size() > PathRootLength(path)) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::string ChildPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || !IsPathSeparator(path.back())) {
        path += kPreferredSeparator;
    }
    path += name;
    return path;
}

} // namespace quivet
