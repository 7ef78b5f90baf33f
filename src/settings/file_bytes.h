// Reading a whole settings or list file, bounded, with the system's reason on failure.
#pragma once

#include <cstddef>
#include <string>

namespace quivet {

// Settings and list files are small; anything larger is refused rather than read into memory.
constexpr std::size_t kMaxSettingsFileBytes = 64 * 1024 * 1024;

// The file's bytes; throws std::runtime_error "NAME: reason" when it cannot be opened or read, or is larger
// than `maxBytes`.
std::string ReadFileBytes(const std::string& fileName, std::size_t maxBytes = kMaxSettingsFileBytes);

} // namespace quivet
