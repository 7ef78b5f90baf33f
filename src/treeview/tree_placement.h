// Where a row of the results list hangs in the folder tree: under the earliest row of its parent folder, or as
// the new parent of the earlier rows inside it. Rows are indexed by folder path, so placing one is O(log n).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quivet {

class TreePlacement {
public:
    // `caseBlind`: paths that differ only in letter case name one folder (Windows); exact on POSIX.
    explicit TreePlacement(bool caseBlind) : _caseBlind(caseBlind) {}

    struct Decision {
        // The node to hang under; -1 for the top level.
        std::int32_t parent = -1;
        // Earlier nodes whose folder is the new row's path, in list order: they move under the new node, which
        // then stays at the top level itself. Null when nothing is adopted.
        const std::vector<std::int32_t>* adopt = nullptr;
    };

    // Registers `node` (nodes arrive in list order) of the top folder `group` and says where it goes. Rows of
    // different groups never meet; a run over one folder puts every row in group -1.
    Decision Place(std::int32_t node, std::string_view caption, std::int32_t group);
    void Clear() { _groups.clear(); }

private:
    struct PathEntry;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Entries = std::unordered_map<std::string, PathEntry, Hash, std::equal_to<>>;
    struct PathEntry {
        std::int32_t firstNode = -1;                       // the earliest row with exactly this path
        std::vector<std::int32_t> children;                // every row whose folder is this path, in list order
        std::unique_ptr<std::set<std::string_view>> names; // names of the paths seen directly under this one
    };

    std::string Key(std::string_view caption) const;
    // The entry of `key`, made with those of its parents when missing.
    PathEntry& Register(Entries& entries, const std::string& key);
    static bool AnyNameStartsWith(const PathEntry& folder, std::string_view name);

    bool _caseBlind;
    std::unordered_map<std::int32_t, Entries> _groups;
};

} // namespace quivet
