// A nameless scratch file for data too large to keep in memory, in the user's temporary folder.
#pragma once

#include <cstdio>
#include <string>

namespace quivet {

// The folder scratch files go to: TMPDIR when set (TMP, TEMP on Windows), else the system's default.
std::string ScratchFolder();

// A read-write file in ScratchFolder() that vanishes when closed. On failure returns nullptr and puts the
// system's reason in `reason`.
std::FILE* CreateScratchFile(std::string& reason);

} // namespace quivet
