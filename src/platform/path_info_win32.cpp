// Paths on Windows: "\" and "/" separate, drive letters and shares are roots, the hidden and system attributes
// are the file's own, letter case is ignored.
#include "platform/path_info.h"
#include "platform/win32_support.h"

namespace quivet {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool Usable(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

// The length of the root at the start of `path`: "C:\" (3), "C:" (2), "\\server\share\" or "\" (1); 0 for none.
std::size_t RootLength(std::string_view path) {
    // A drive letter followed by a separator gives 3 ("C:\x" → 3); without one the root is the
    // drive alone ("C:x" → 2). The character before ':' is not checked.
    if (path.size() >= 2 && path[1] == ':') {
        return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
    }
    // Share form: "\\srv\sh\dir" scans from 2 to the separator after "srv" at 5 and steps past it
    // to 6. It then scans "sh" to 8 and returns 9, covering "\\srv\sh\". "\\srv\sh" returns its
    // whole length, 7.
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::size_t end = 2;
        for (int part = 0; part < 2 && end < path.size(); ++part) {
            while (end < path.size() && !IsSeparator(path[end])) {
                ++end;
            }
            if (part == 0 && end < path.size()) {
                ++end;
            }
        }
        return end < path.size() ? end + 1 : end;
    }
    // A lone leading separator is the current drive's root; anything else is relative.
    return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

// Strips a "\\?\" prefix so RootLength sees the drive: "\\?\C:\x" becomes "C:\x", root 3.
std::string_view WithoutLongPrefix(std::string_view path) {
    if (path.substr(0, 4) == "\\\\?\\") {
        path.remove_prefix(4);
    }
    return path;
}

// Unusable paths give INVALID_FILE_ATTRIBUTES, so every caller treats them like missing entries.
DWORD AttributesOf(const std::string& path) {
    return Usable(path) ? GetFileAttributesW(win32::LongPath(path).c_str()) : INVALID_FILE_ATTRIBUTES;
}

class Win32PathInfo final : public PathInfo {
public:
    PathKind Kind(const std::string& path) const override {
        const DWORD attributes = AttributesOf(path);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return PathKind::Missing;
        }
        // The attributes are the entry's own, not those of a link's target. Reparse points (links,
        // junctions) and devices are Other even when the directory bit is set, so this test comes
        // before the folder test.
        if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) {
            return PathKind::Other;
        }
        return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Folder : PathKind::File;
    }

    std::optional<std::string> LinkTarget(const std::string& path) const override {
        const DWORD attributes = AttributesOf(path);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            return std::nullopt;
        }
        // Without FILE_FLAG_OPEN_REPARSE_POINT the handle is of what the link resolves to. Access
        // 0 only asks for a handle, and FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened.
        win32::Handle target(CreateFileW(win32::LongPath(path).c_str(), 0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!target.Valid()) {
            return std::nullopt;
        }
        std::wstring final(MAX_PATH, L'\0');
        DWORD length = GetFinalPathNameByHandleW(target.Get(), final.data(), static_cast<DWORD>(final.size()), 0);
        // When the buffer is too small, the call returns the size needed including the NUL, so the
        // buffer is grown and the call repeated.
        if (length >= final.size()) {
            final.resize(length + 1);
            length = GetFinalPathNameByHandleW(target.Get(), final.data(), static_cast<DWORD>(final.size()), 0);
        }
        // 0 means failure; a length still too large means the target changed between the two
        // calls.
        if (length == 0 || length >= final.size()) {
            return std::nullopt;
        }
        // On success the length excludes the NUL, so this drops the padding.
        final.resize(length);
        return win32::Utf8(win32::WithoutLongPrefix(final));
    }

    std::optional<PathAttributes> Attributes(const std::string& path) const override {
        const DWORD attributes = AttributesOf(path);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return std::nullopt;
        }
        return PathAttributes{(attributes & FILE_ATTRIBUTE_HIDDEN) != 0, (attributes & FILE_ATTRIBUTE_SYSTEM) != 0};
    }

    std::string AbsolutePath(const std::string& path) const override {
        if (path.find('\0') != std::string::npos) {
            return path;
        }
        // A path holding a NUL is returned unchanged above; otherwise the result is whatever
        // LongPath gives, without its "\\?\" prefix.
        std::string text = win32::Utf8(win32::WithoutLongPrefix(win32::LongPath(path)));
        // Trailing separators go, but never into the root: "C:\dir\\" becomes "C:\dir", while
        // "C:\" stays.
        while (text.size() > RootLength(text) && IsSeparator(text.back())) {
            text.pop_back();
        }
        return text;
    }

    std::string ParentPath(const std::string& path) const override {
        // The root is measured past any "\\?\" prefix: "\\?\C:\a\b" gives 4 + 3 = 7.
        const std::size_t root = RootLength(WithoutLongPrefix(path)) + (path.size() - WithoutLongPrefix(path).size());
        std::size_t end = path.size();
        while (end > root && IsSeparator(path[end - 1])) {
            --end;
        }
        std::size_t slash = end;
        // Trace "C:\a\b\": end trims to 6, and slash walks back to 5, so the result is "C:\a". For
        // "C:\a", slash stops at the root and "C:\" is returned; "a" gives "".
        while (slash > root && !IsSeparator(path[slash - 1])) {
            --slash;
        }
        if (slash > root) {
            return path.substr(0, slash - 1);
        }
        return root != 0 ? path.substr(0, root) : std::string();
    }

    bool IsRoot(std::string_view path) const override {
        const std::string_view plain = WithoutLongPrefix(path);
        const std::size_t root = RootLength(plain);
        // True when the root covers all but at most one trailing separator: "C:", "C:\" and
        // "\\srv\sh" are roots, "C:\a" is not, and "" gives root 0, so false.
        return root != 0 && root >= plain.size() - (plain.size() > root && IsSeparator(plain.back()) ? 1 : 0);
    }

    bool SamePath(std::string_view a, std::string_view b) const override {
        std::wstring wideA = win32::Wide(a);
        std::wstring wideB = win32::Wide(b);
        // Only '/' is turned into '\'. Nothing else is normalised, so "C:\a\" and "C:\a" differ.
        for (std::wstring* text : {&wideA, &wideB}) {
            for (wchar_t& c : *text) {
                c = c == L'/' ? L'\\' : c;
            }
        }
        // TRUE ignores case by the system's ordinal uppercase table, without locale rules.
        return CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                                    static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
    }
};

} // namespace

PathInfo& SystemPathInfo() {
    // One instance for the process, built on the first call.
    static Win32PathInfo info;
    return info;
}

} // namespace quivet
