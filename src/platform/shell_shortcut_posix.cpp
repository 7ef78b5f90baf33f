// POSIX has no shell shortcuts: their bytes are read by the core instead.
#include "platform/shell_shortcut.h"

namespace quivet {

std::optional<ShellShortcut> ResolveWithShell(const std::string&) {
    return std::nullopt;
}

} // namespace quivet
