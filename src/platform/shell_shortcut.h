// Shortcut (".lnk") files resolved by the system's shell, where it has one.
#pragma once

#include <optional>
#include <string>

namespace quivet {

struct ShellShortcut {
    std::string targetPath;
    std::string workingDirectory;
    std::string arguments;
};

// The shortcut as the shell reads it (on Windows IShellLinkW, with an advertised shortcut's installed component
// path from the installer service); nullopt where there is no shell to ask (POSIX) or it cannot load the file.
std::optional<ShellShortcut> ResolveWithShell(const std::string& path);

} // namespace quivet
