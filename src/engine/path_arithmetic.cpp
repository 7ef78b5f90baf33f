#include "engine/path_arithmetic.h"

namespace quivet {
namespace {

// Only "/" separates on POSIX; ":" is an ordinary character of a name there.
constexpr char kSeparator = '/';

} // namespace

std::string_view ParentPart(std::string_view path) {
    const auto last = path.find_last_of(kSeparator);
    if (last == std::string_view::npos) {
        return path.substr(0, 0);
    }
    // A separator that follows another one (or starts the path) belongs to the root and stays.
    const bool keep = last == 0 || path[last - 1] == kSeparator;
    return path.substr(0, keep ? last + 1 : last);
}

std::string_view NamePart(std::string_view path) {
    const auto last = path.find_last_of(kSeparator);
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string ParentOfPath(std::string_view path) {
    return std::string(ParentPart(path));
}

std::string NameOfPath(std::string_view path) {
    return std::string(NamePart(path));
}

std::string WithoutTrailingSeparator(std::string_view path) {
    if (path.size() > 1 && path.back() == kSeparator) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::string ChildPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || path.back() != kSeparator) {
        path += kSeparator;
    }
    path += name;
    return path;
}

} // namespace quivet
