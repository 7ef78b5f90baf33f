// Replacing a file so that a failed write never destroys its old contents.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace quivet {

// Writes `bytes` to a temporary file in the folder of `path`, then renames it over `path`; when `path` is a
// symbolic link, over the file it finally leads to (a link to nothing is refused). On failure the old file (if
// any) stays untouched, the temporary file is removed, and std::runtime_error is thrown naming `path` and the
// system's reason.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// The same for contents too large to hold at once: `write` puts them into the open temporary file and returns
// false when it failed; it must not throw (the temporary file would be left behind).
void WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write);

} // namespace quivet
