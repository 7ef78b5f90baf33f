// What a path names on disk, its hidden and system attributes, and how the platform compares paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quivet {

// Missing also covers a path that cannot be examined; Other is a symbolic link or a special file.
enum class PathKind { Missing, File, Folder, Other };

struct PathAttributes {
    bool hidden = false;
    bool system = false;
};

class PathInfo {
public:
    virtual ~PathInfo() = default;
    // What `path` names, without following a symbolic link at its end.
    virtual PathKind Kind(const std::string& path) const = 0;
    // The absolute final target when `path` is a symbolic link whose target exists; nullopt otherwise.
    virtual std::optional<std::string> LinkTarget(const std::string& path) const = 0;
    // The item's own attributes; nullopt when they cannot be read.
    virtual std::optional<PathAttributes> Attributes(const std::string& path) const = 0;
    // `path` made absolute against the current folder, "." and ".." resolved by text.
    virtual std::string AbsolutePath(const std::string& path) const = 0;
    // The folder holding `path` (split at the last separator); the root holds itself, a bare name "".
    virtual std::string ParentPath(const std::string& path) const = 0;
    // True for the file system root (a drive root on Windows).
    virtual bool IsRoot(std::string_view path) const = 0;
    // Exact on POSIX, where /data/A and /data/a are two folders; letter case ignored on Windows.
    virtual bool SamePath(std::string_view a, std::string_view b) const = 0;
};

PathInfo& SystemPathInfo();

} // namespace quivet
