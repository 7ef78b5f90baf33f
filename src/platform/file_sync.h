// Forcing a written file's contents to stable storage before it replaces another.
#pragma once

#include <string>

namespace quivet {

// False when the file cannot be opened or flushed.
bool FlushFileToDisk(const std::string& path);

} // namespace quivet
