// POSIX environment values are bytes already.
#include "platform/environment.h"

#include <cstdlib>

namespace quivet {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace quivet
