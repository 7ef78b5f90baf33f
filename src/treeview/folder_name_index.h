// The names found directly in each folder of the result tree, in order: pairs of a folder number and an item
// number, ordered by folder and then by the item's name (bytes), equal names where Insert puts them. Kept in blocks
// of a few hundred pairs, so that a million rows cost about ten bytes each and adding one moves at most a block.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace quivet {

class FolderNameIndex {
public:
    struct Item {
        std::uint32_t folder = 0;
        std::uint32_t id = 0;
    };
    // Where an item is, or would go; a cursor is spoilt by the next Insert.
    struct Cursor {
        std::size_t block = 0;
        std::size_t at = 0;
    };
    // The name of an item, asked for whenever two items of one folder are compared.
    using Names = std::function<std::string_view(std::uint32_t id)>;

    explicit FolderNameIndex(Names names) : _names(std::move(names)) {}

    // The first item of `folder` whose name is not less than `name` (Lower), or greater than it (Upper); or the
    // first item of a later folder, or the end.
    Cursor LowerBound(std::uint32_t folder, std::string_view name) { return Bound(folder, name, false); }
    Cursor UpperBound(std::uint32_t folder, std::string_view name) { return Bound(folder, name, true); }
    bool AtEnd(Cursor cursor) const { return cursor.block >= _blocks.size(); }
    Item At(Cursor cursor) const { return _blocks[cursor.block].items[cursor.at]; }
    Cursor Next(Cursor cursor) const;
    // Adds `item` before the one at `before` (at the end when AtEnd), which keeps the order.
    void Insert(Cursor before, Item item);
    void Clear();

private:
    static constexpr std::size_t kBlockSize = 512;
    struct Block {
        std::unique_ptr<Item[]> items;
        std::size_t count = 0;
    };

    // Whether `item` comes before the bound of the key (`folder`, `name`): before it, or also when equal (upper).
    bool InFront(Item item, std::uint32_t folder, std::string_view name, bool upper) const;
    std::size_t BlockFor(std::uint32_t folder, std::string_view name, bool upper);
    Cursor Bound(std::uint32_t folder, std::string_view name, bool upper);

    Names _names;
    std::vector<Block> _blocks;
    std::size_t _lastBlock = 0; // names mostly come folder by folder: the block used last is tried first
};

} // namespace quivet
