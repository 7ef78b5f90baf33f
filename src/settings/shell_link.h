// Shortcut (".lnk") files read from their bytes: the target path, working directory and arguments.
#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quivet {

struct ShortcutTarget {
    std::string targetPath; // the link information's local base path with its common path suffix
    std::string workingDirectory;
    std::string arguments;

    bool operator==(const ShortcutTarget&) const = default;
};

// Shortcuts are small; bytes beyond this are not read.
constexpr std::size_t kMaxShortcutBytes = 1024 * 1024;

// Every field empty when the bytes are no shell link or the field is absent or damaged. The target comes from
// the Unicode form of the local base path when the link carries one, else from its code page 932 form.
ShortcutTarget ParseShellLink(std::string_view bytes);

// Reads the shortcut file at `path`; every field empty when it cannot be read.
ShortcutTarget ResolveShortcut(const std::string& path, FileSystem& files = SystemFileSystem());

} // namespace quivet
