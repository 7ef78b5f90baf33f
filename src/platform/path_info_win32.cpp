// Paths on Windows: "\" and "/" both separate, a drive root such as C:\ is a root, letter case is ignored,
// hidden and system are attributes; reparse points (symbolic links, junctions) are never entered.
#include "platform/path_info.h"

#include "platform/path_syntax.h"
#include "platform/wide_path_win32.h"

namespace quivet {
namespace {

using win32::LongPath;

DWORD AttributesOf(const std::string& path) {
    const std::wstring wide = LongPath(path);
    return wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
}

class Win32PathInfo final : public PathInfo {
public:
    PathKind Kind(const std::string& path) const override {
        const DWORD attributes = AttributesOf(path);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return PathKind::Missing;
        }
        if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) {
            return PathKind::Other;
        }
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
    }

    std::optional<std::string> LinkTarget(const std::string& path) const override {
        const DWORD attributes = AttributesOf(path);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            return std::nullopt;
        }
        // Opened through the link this once, to name where it leads; nothing is read or written there.
        win32::Handle target(CreateFileW(LongPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!target.Valid()) {
            return std::nullopt;
        }
        std::wstring name(32768, L'\0');
        const DWORD length = GetFinalPathNameByHandleW(target.Get(), name.data(), static_cast<DWORD>(name.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0 || length >= name.size()) {
            return std::nullopt;
        }
        name.resize(length);
        return win32::ShortForm(name);
    }

    std::optional<PathAttributes> Attributes(const std::string& path) const override {
        const DWORD attributes = AttributesOf(path);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return std::nullopt;
        }
        PathAttributes result;
        result.hidden = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        result.system = (attributes & FILE_ATTRIBUTE_SYSTEM) != 0;
        return result;
    }

    std::string AbsolutePath(const std::string& path) const override {
        const std::wstring full = LongPath(path.empty() ? std::string(".") : path);
        if (full.empty()) {
            return path;
        }
        std::string text = win32::ShortForm(full);
        while (text.size() > PathRootLength(text) && IsPathSeparator(text.back())) {
            text.pop_back();
        }
        return text;
    }

    std::string ParentPath(const std::string& path) const override {
        const std::size_t root = PathRootLength(path);
        const std::size_t slash = path.find_last_of("\\/");
        if (slash == std::string::npos) {
            return path.size() == 2 && path[1] == ':' ? path : std::string();
        }
        if (slash < root) {
            return path.substr(0, root);
        }
        return slash + 1 == root ? path.substr(0, root) : path.substr(0, slash);
    }

    bool IsRoot(std::string_view path) const override {
        const std::size_t root = PathRootLength(path);
        return root > 0 && root == path.size();
    }

    bool SamePath(std::string_view a, std::string_view b) const override {
        const std::wstring wa = win32::Wide(std::string(a));
        const std::wstring wb = win32::Wide(std::string(b));
        return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(), static_cast<int>(wb.size()),
                                    TRUE) == CSTR_EQUAL;
    }
};

} // namespace

PathInfo& SystemPathInfo() {
    static Win32PathInfo info;
    return info;
}

} // namespace quivet
