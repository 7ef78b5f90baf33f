// What stands where the programs are told to write, whether they may write it, and opening a device, FIFO, socket
// or one of the program's own descriptors to write into it.
#pragma once

#include <cstdio>
#include <string>

namespace quivet {

// Stream: a device, FIFO or socket, written in place; a regular file is replaced instead.
// Descriptor: one of the program's own open descriptors by name (/dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N, or a link to one of them), written in place through that descriptor whatever it holds.
// DanglingLink: a symbolic link whose target does not exist (or a loop of links).
// NoFolder: nothing there, and the folder it would go into does not exist either (or is no folder).
enum class OutputTarget { Missing, RegularFile, Folder, Stream, Descriptor, DanglingLink, NoFolder };

// What `path` names, following symbolic links: a link to /dev/null is a Stream, a link to a file a RegularFile.
OutputTarget OutputTargetAt(const std::string& path);

// Why the program may not write `target` at `path` in the way it will (a regular file: replace it, which needs
// the file and its folder to be writable; a missing file: create it in its folder; a stream: open it for writing;
// a descriptor: write to it), or "" when it may. A regular file that no one may write is read-only even for an
// administrator, as a read-only file is on Windows.
std::string WriteRefusal(const std::string& path, OutputTarget target);

// Opens an existing device, FIFO or socket for writing without creating or truncating anything (a FIFO waits
// for its reader). On failure returns nullptr and puts the system's reason in `reason`.
std::FILE* OpenStreamForWriting(const std::string& path, std::string& reason);

// A stream on a copy of the descriptor that `path` names (a Descriptor target): it shares the descriptor's
// position and append mode, so a file a shell opened with `>>` is added to and never truncated or replaced.
// On failure returns nullptr and puts the reason in `reason`.
std::FILE* OpenDescriptorForWriting(const std::string& path, std::string& reason);

} // namespace quivet
