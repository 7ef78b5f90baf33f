// Files opened as C streams by their UTF-8 names (on Windows through their UTF-16 names, never the ANSI code page).
#pragma once

#include <cstdio>
#include <string>

namespace quivet {

// Opens an existing file for reading in binary mode; nullptr with the system's reason in `reason`.
std::FILE* OpenFileForReading(const std::string& path, std::string& reason);

// Creates `path` as a new file for writing in binary mode, never opening an existing file or following a link at
// its end; nullptr with `exists` set when something is there already, else with the system's reason in `reason`.
std::FILE* CreateNewFile(const std::string& path, bool& exists, std::string& reason);

} // namespace quivet
