// Writing a file the user named: replaced atomically when it is a regular file, written in place when it is a
// device, FIFO or socket, standard output for "-".
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace quivet {

// The name that stands for standard output.
inline constexpr std::string_view kStandardOutputName = "-";

// Writes through `write` (which returns false when a write failed): "-" to standard output; into an existing
// device, FIFO or socket (or a symbolic link to one) in place, never replacing it; anything else atomically
// through WriteFileAtomically, permissions kept. `write` must not throw. Every write, flush and close is
// checked: on failure throws std::runtime_error naming the file ("standard output" for "-") and the reason.
void WriteOutputFile(const std::string& path, const std::function<bool(std::FILE*)>& write);
void WriteOutputFile(const std::string& path, std::string_view bytes);

} // namespace quivet
