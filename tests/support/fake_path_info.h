// An in-memory PathInfo for tests: chosen kinds and attributes, and the letter-case rule of Windows paths.
#pragma once

#include "platform/path_info.h"
#include "settings/text_rules.h"

#include <map>
#include <string>

namespace quivet::test {

// Answers path questions from a map of added entries only. Any path never added reads as Missing
// with no attributes, and no path is ever a link.
class FakePathInfo final : public PathInfo {
public:
    // Kind defaults to Folder. unreadableAttributes makes Attributes give nothing while Kind still
    // reports the entry.
    struct Entry {
        PathKind kind = PathKind::Folder;
        PathAttributes attributes;
        bool unreadableAttributes = false;
    };

    // Affects both the map keys and SamePath. Keys are folded when Add runs, so set this before
    // adding entries: a key stored as "/a" is not found once lookups fold to "/A".
    bool ignoreCase = false; // compare paths as Windows does
    std::string currentFolder = "/work";

    // Replaces any entry under the same key and returns it for setting attributes. The reference
    // stays valid because std::map never moves its nodes.
    Entry& Add(const std::string& path, PathKind kind = PathKind::Folder) {
        return _entries[Key(path)] = Entry{kind, {}, false};
    }

    PathKind Kind(const std::string& path) const override {
        const Entry* entry = Find(path);
        return entry != nullptr ? entry->kind : PathKind::Missing;
    }
    std::optional<std::string> LinkTarget(const std::string&) const override { return std::nullopt; }
    std::optional<PathAttributes> Attributes(const std::string& path) const override {
        const Entry* entry = Find(path);
        if (entry == nullptr || entry->unreadableAttributes) {
            return std::nullopt;
        }
        return entry->attributes;
    }
    // Joins a relative path to currentFolder without resolving "." or "..": "x" gives "/work/x".
    std::string AbsolutePath(const std::string& path) const override {
        return !path.empty() && path[0] == '/' ? path : currentFolder + "/" + path;
    }
    // Cuts at the last slash: "/a/b" gives "/a", "/a" gives "/", and "a" gives "".
    std::string ParentPath(const std::string& path) const override {
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos) {
            return {};
        }
        return slash == 0 ? std::string("/") : path.substr(0, slash);
    }
    bool IsRoot(std::string_view path) const override { return path == "/"; }
    bool SamePath(std::string_view a, std::string_view b) const override {
        return ignoreCase ? EqualsIgnoringCase(a, b) : a == b;
    }

private:
    // Upper-cases only the ASCII letters a to z, and leaves every other byte alone.
    std::string Key(const std::string& path) const {
        std::string key = path;
        if (ignoreCase) {
            for (char& c : key) {
                c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            }
        }
        return key;
    }
    const Entry* Find(const std::string& path) const {
        const auto found = _entries.find(Key(path));
        return found != _entries.end() ? &found->second : nullptr;
    }

    std::map<std::string, Entry> _entries;
};

} // namespace quivet::test
