// Files only the user who runs the program may read, created new for appending: the undo journals.
#pragma once

#include "platform/file_system.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quivet {

// A new file opened for appending. Every call reports whether all of it reached the system.
class AppendFile {
public:
    virtual ~AppendFile() = default;
    // Appends all of `bytes` in one write, or fails.
    virtual IoResult Append(std::string_view bytes) = 0;
    // Forces what was appended to stable storage.
    virtual IoResult Sync() = 0;
    // Closes the file; later calls fail.
    virtual IoResult Close() = 0;
};

// Creates `path` as a new file only its owner may read or write; never opens an existing file or follows a
// symbolic link at its end. nullptr with the reason in `failure` otherwise.
std::unique_ptr<AppendFile> CreatePrivateFile(const std::string& path, std::string* failure);

// Creates the folder `path` and the missing folders above it, those it creates accessible to their owner
// only; fails when `path` exists and is not a folder (a symbolic link is not).
IoResult MakePrivateFolders(const std::string& path);

// Removes the file `path` (never a folder; a symbolic link itself, not its target).
IoResult RemoveFile(const std::string& path);

// The folder the user's own data belongs in ($XDG_DATA_HOME, else ~/.local/share); nullopt when unknown.
std::optional<std::string> UserDataFolder();
// Why UserDataFolder knows none, in the system's words ("neither XDG_DATA_HOME nor HOME is set").
const char* UserDataFolderUnknownReason();

} // namespace quivet
