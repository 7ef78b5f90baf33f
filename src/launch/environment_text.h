// %NAME% environment references in texts typed by the user (result file names, command-line paths).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quivet {

// The value of an environment variable, or nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The environment of the running program.
EnvironmentLookup SystemEnvironment();

// Replaces every %NAME% whose variable is set by its value; a reference to an unset variable, and a "%"
// without a closing one, stay as written.
std::string ExpandEnvironmentText(std::string_view text, const EnvironmentLookup& lookup = SystemEnvironment());

} // namespace quivet
