// The program's environment variables as UTF-8 text.
#pragma once

#include <optional>
#include <string>

namespace quivet {

// The value of `name` (letter case ignored on Windows); nullopt when it is not set.
std::optional<std::string> EnvironmentVariable(const std::string& name);

} // namespace quivet
