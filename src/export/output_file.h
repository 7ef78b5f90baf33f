// Writing a file the user named: replaced atomically when it is a regular file, written in place when it is a
// device, FIFO, socket or one of the program's own descriptors, standard output for "-".
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace quivet {

// The name that stands for standard output.
inline constexpr std::string_view kStandardOutputName = "-";

// Throws std::runtime_error naming the file and the reason when `path` would be refused by WriteOutputFile as it
// stands now: a folder, a symbolic link to nothing, a file in a folder that does not exist, a read-only file (or
// one in a folder where no new file can be made to replace it), a FIFO or device this user may not write, a
// descriptor that is closed or only open for reading. Checks before a run, so that a target that cannot work is
// known before anything is done.
void CheckOutputTarget(const std::string& path);

// Writes through `write` (which returns false when a write failed): "-" to standard output; into an existing
// device, FIFO or socket (or a symbolic link to one) in place, never replacing it; through the descriptor itself
// for /dev/stdout, /dev/fd/N and their kin (appending when it appends), never replacing the file behind it; a
// regular file atomically through WriteFileAtomically, permissions kept, the file a symbolic link leads to
// replaced and the link kept. Refuses, as CheckOutputTarget does, and makes no folder. `write` must not throw.
// Every write, flush and close is checked: on failure throws std::runtime_error naming the file ("standard
// output" for "-") and the reason.
void WriteOutputFile(const std::string& path, const std::function<bool(std::FILE*)>& write);
void WriteOutputFile(const std::string& path, std::string_view bytes);

} // namespace quivet
