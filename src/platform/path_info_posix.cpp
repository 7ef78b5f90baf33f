// Paths on POSIX: "/" is the only separator and the root, a leading "." hides a name, letter case counts.
#include "platform/path_info.h"

#include <filesystem>
#include <system_error>

namespace quivet {
namespace {

namespace fs = std::filesystem;

// A name with an embedded NUL cannot reach the system: it names nothing.
bool Usable(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

// Kind reads the item without following a link at its end, and Attributes builds on Kind and
// AbsolutePath; no member keeps state, so one shared instance serves every caller.
class PosixPathInfo final : public PathInfo {
public:
    PathKind Kind(const std::string& path) const override {
        if (!Usable(path)) {
            return PathKind::Missing;
        }
        std::error_code ec;
        // symlink_status looks at a final link itself, so a link (dangling or not), FIFO, socket
        // or device falls to the default case as Other.
        const fs::file_status status = fs::symlink_status(path, ec);
        if (ec) {
            return PathKind::Missing;
        }
        switch (status.type()) {
        case fs::file_type::regular:
            return PathKind::File;
        case fs::file_type::directory:
            return PathKind::Folder;
        case fs::file_type::not_found:
        case fs::file_type::none:
            return PathKind::Missing;
        default:
            return PathKind::Other;
        }
    }

    std::optional<std::string> LinkTarget(const std::string& path) const override {
        if (!Usable(path)) {
            return std::nullopt;
        }
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)) || ec) {
            return std::nullopt;
        }
        // canonical follows every link and fails when the final target is missing, so a dangling
        // link or a loop gives nullopt.
        fs::path target = fs::canonical(path, ec);
        if (ec) {
            return std::nullopt;
        }
        return target.string();
    }

    std::optional<PathAttributes> Attributes(const std::string& path) const override {
        if (Kind(path) == PathKind::Missing) {
            return std::nullopt;
        }
        // The name comes from the normalized absolute path, so "." inside /home/u/.cache gives
        // ".cache", which is hidden; system is never set here.
        const std::string absolute = AbsolutePath(path);
        const std::size_t slash = absolute.find_last_of('/');
        const std::string name = slash == std::string::npos ? absolute : absolute.substr(slash + 1);
        PathAttributes attributes;
        attributes.hidden = !name.empty() && name[0] == '.';
        return attributes;
    }

    std::string AbsolutePath(const std::string& path) const override {
        if (path.find('\0') != std::string::npos) {
            return path;
        }
        std::error_code ec;
        // An empty path stands for the current folder.
        fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
        if (ec) {
            return path;
        }
        std::string text = absolute.lexically_normal().string();
        // lexically_normal leaves a trailing slash ("/a/b/." becomes "/a/b/"); it is stripped so
        // the last name can be found, and "/" alone is kept.
        while (text.size() > 1 && text.back() == '/') {
            text.pop_back();
        }
        return text;
    }

    std::string ParentPath(const std::string& path) const override {
        // The split is by text alone, without normalizing: "/x" gives "/", "a/b/" gives "a/b", and
        // "name" gives "".
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos) {
            return {};
        }
        return slash == 0 ? std::string("/") : path.substr(0, slash);
    }

    bool IsRoot(std::string_view path) const override { return path == "/"; }

    // Bytes are compared exactly, so "/a/" and "/a" count as different paths.
    bool SamePath(std::string_view a, std::string_view b) const override { return a == b; }
};

} // namespace

PathInfo& SystemPathInfo() {
    // The function-local static is built once, on the first call.
    static PosixPathInfo info;
    return info;
}

} // namespace quivet
