// What stands where the programs are told to write, and opening a device, FIFO or socket to write into it.
#pragma once

#include <cstdio>
#include <string>

namespace quivet {

// Stream: a device, FIFO or socket, written in place; a regular file is replaced instead.
enum class OutputTarget { Missing, RegularFile, Folder, Stream };

// What `path` names, following symbolic links: a link to /dev/null is a Stream, a dangling link Missing.
OutputTarget OutputTargetAt(const std::string& path);

// Opens an existing device, FIFO or socket for writing without creating or truncating anything (a FIFO waits
// for its reader). On failure returns nullptr and puts the system's reason in `reason`.
std::FILE* OpenStreamForWriting(const std::string& path, std::string& reason);

} // namespace quivet
