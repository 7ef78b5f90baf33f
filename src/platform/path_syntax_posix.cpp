// The root of a POSIX path is its leading "/".
#include "platform/path_syntax.h"

namespace quivet {

std::size_t PathRootLength(std::string_view path) {
    return !path.empty() && path.front() == '/' ? 1 : 0;
}

} // namespace quivet
