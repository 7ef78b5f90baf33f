#include "vocabulary/path_arithmetic.h"

namespace quivet {
namespace {

#ifdef _WIN32
// "\" and "/" separate on Windows, and a drive's root ("C:\") keeps its separator.
constexpr std::string_view kSeparators = "\\/";
constexpr char kPreferredSeparator = '\\';
bool IsDriveRootSeparator(std::string_view path, std::size_t at) {
    return at == 2 && path[1] == ':';
}
#else
// Only "/" separates on POSIX; ":" is an ordinary character of a name there.
constexpr std::string_view kSeparators = "/";
constexpr char kPreferredSeparator = '/';
bool IsDriveRootSeparator(std::string_view, std::size_t) {
    return false;
}
#endif

bool IsSeparator(char c) {
    return kSeparators.find(c) != std::string_view::npos;
}

// A child's path is written in its folder's style: with "/" where the folder's path has one.
char SeparatorFor(std::string_view folder) {
    return folder.find('/') != std::string_view::npos ? '/' : kPreferredSeparator;
}

} // namespace

std::string_view ParentPart(std::string_view path) {
    const auto last = path.find_last_of(kSeparators);
    if (last == std::string_view::npos) {
        return path.substr(0, 0);
    }
    // A separator that follows another one (or starts the path) belongs to the root and stays.
    const bool keep = last == 0 || IsSeparator(path[last - 1]) || IsDriveRootSeparator(path, last);
    return path.substr(0, keep ? last + 1 : last);
}

std::string_view NamePart(std::string_view path) {
    const auto last = path.find_last_of(kSeparators);
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string ParentOfPath(std::string_view path) {
    return std::string(ParentPart(path));
}

std::string NameOfPath(std::string_view path) {
    return std::string(NamePart(path));
}

std::string WithoutTrailingSeparator(std::string_view path) {
    if (path.size() > 1 && IsSeparator(path.back()) && !IsDriveRootSeparator(path, path.size() - 1)) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::string ChildPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || !IsSeparator(path.back())) {
        path += SeparatorFor(folder);
    }
    path += name;
    return path;
}

} // namespace quivet
