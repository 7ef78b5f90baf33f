// Where a row of the results list hangs in the folder tree: under the earliest row of its parent folder, or as
// the new parent of the earlier rows inside it. Rows are indexed by folder path, so placing one is O(log n).
#pragma once

#include "run/text_store.h"

#include <cstdint>
#include <memory_resource>
#include <set>
#include <string_view>
#include <vector>

namespace quivet {

class TreePlacement {
public:
    // `caseBlind`: paths that differ only in letter case name one folder (Windows); exact on POSIX.
    explicit TreePlacement(bool caseBlind) : _caseBlind(caseBlind) {}

    struct Decision {
        // The node to hang under; -1 for the top level.
        std::int32_t parent = -1;
        // The first of the earlier nodes whose folder is the new row's path: they move under the new node, which
        // then stays at the top level itself. NextInFolder gives the others in list order. -1 when none.
        std::int32_t adopt = -1;
    };

    // Room for `nodes` rows at once, so that a rebuild never grows the index step by step.
    void Reserve(std::size_t nodes);
    // Registers `node` (nodes arrive in list order) of the top folder `group` and says where it goes. Rows of
    // different groups never meet; a run over one folder puts every row in group -1. A path not seen before is
    // copied once (a folder's path is mostly seen first as a part of the rows inside it, which come earlier).
    Decision Place(std::int32_t node, std::string_view caption, std::int32_t group);
    // Asks the processor to fetch the index's slot for `caption` now, so that placing that row a few rows later
    // finds it in the cache: at a million rows the index's lookups are mostly waits on memory.
    void Prefetch(std::string_view caption, std::int32_t group) const;
    // The next node, in list order, whose folder is that of `node`; -1 after the last.
    std::int32_t NextInFolder(std::int32_t node) const { return _nextInFolder[static_cast<std::size_t>(node)]; }
    void Clear();

private:
    using Names = std::pmr::set<std::string_view>;
    struct Entry {
        std::string_view key; // a part of a caption, or of its case-folded copy
        std::int32_t group = -1;
        std::int32_t firstNode = -1; // the earliest row with exactly this path
        // Every row whose folder is this path, in list order, linked through _nextInFolder.
        std::int32_t firstChild = -1;
        std::int32_t lastChild = -1;
        Names* names = nullptr; // names of the paths seen directly under this one
    };

    // The path as the index compares it (`caption`, or its case-folded form where case is ignored), in the
    // index's own copy.
    std::string_view Key(std::string_view caption, std::int32_t group);
    static std::uint32_t HashOf(std::string_view key, std::int32_t group);
    // The entry of `key`, or -1.
    std::int32_t Find(std::string_view key, std::int32_t group, std::uint32_t hash) const;
    std::int32_t Find(std::string_view key, std::int32_t group) const { return Find(key, group, HashOf(key, group)); }
    // Find for the folder of a row.
    std::int32_t FindFolder(std::string_view key, std::int32_t group);
    // The entry of `key`, made with those of its parents when missing.
    std::int32_t Register(std::string_view key, std::int32_t group);
    // A new entry for `key`, known to be missing, under the entry `folder` of its parent (-1: not looked up).
    std::int32_t Insert(std::string_view key, std::int32_t group, std::uint32_t hash, std::int32_t folder);
    void PutSlot(std::uint32_t entry, std::uint32_t hash);
    void Grow();
    void AddChild(std::int32_t folder, std::int32_t node);
    bool AnyNameStartsWith(std::int32_t folder, std::string_view name) const;

    bool _caseBlind;
    std::vector<Entry> _entries;
    // Open addressing, a power of two long: entry + 1 (0 for a free slot) and the key's hash, so that a missing
    // key is told without reading any entry.
    struct Slot {
        std::uint32_t entry = 0;
        std::uint32_t hash = 0;
    };
    std::vector<Slot> _slots;
    std::vector<std::int32_t> _nextInFolder;
    std::int32_t _lastFolder = -1; // the entry FindFolder found last
    TextStore _keys;
    // Name sets only grow until Clear, which drops them all at once without visiting them.
    std::pmr::monotonic_buffer_resource _namePool;
};

} // namespace quivet
