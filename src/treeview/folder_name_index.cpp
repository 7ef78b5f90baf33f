#include "treeview/folder_name_index.h"

#include <algorithm>

namespace quivet {

bool FolderNameIndex::InFront(Item item, std::uint32_t folder, std::string_view name, bool upper) const {
    if (item.folder != folder) {
        return item.folder < folder;
    }
    const int order = _names(item.id).compare(name);
    return upper ? order <= 0 : order < 0;
}

std::size_t FolderNameIndex::BlockFor(std::uint32_t folder, std::string_view name, bool upper) {
    // The first block whose last item is not in front of the bound; the number of blocks when there is none.
    const auto lastInFront = [&](std::size_t block) {
        const Block& b = _blocks[block];
        return InFront(b.items[b.count - 1], folder, name, upper);
    };
    const std::size_t guess = _lastBlock;
    if (guess < _blocks.size() && !lastInFront(guess) && (guess == 0 || lastInFront(guess - 1))) {
        return guess;
    }
    std::size_t low = 0;
    std::size_t high = _blocks.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (lastInFront(middle)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low < _blocks.size()) {
        _lastBlock = low;
    }
    return low;
}

FolderNameIndex::Cursor FolderNameIndex::Bound(std::uint32_t folder, std::string_view name, bool upper) {
    const std::size_t block = BlockFor(folder, name, upper);
    if (block >= _blocks.size()) {
        return {_blocks.size(), 0};
    }
    const Block& b = _blocks[block];
    const Item* found = std::partition_point(b.items.get(), b.items.get() + b.count,
                                             [&](Item item) { return InFront(item, folder, name, upper); });
    return {block, static_cast<std::size_t>(found - b.items.get())};
}

FolderNameIndex::Cursor FolderNameIndex::Next(Cursor cursor) const {
    if (++cursor.at >= _blocks[cursor.block].count) {
        return {cursor.block + 1, 0};
    }
    return cursor;
}

void FolderNameIndex::Insert(Cursor before, Item item) {
    if (_blocks.empty()) {
        _blocks.push_back({std::make_unique_for_overwrite<Item[]>(kBlockSize), 0});
    }
    if (AtEnd(before)) {
        before = {_blocks.size() - 1, _blocks.back().count};
    }
    if (_blocks[before.block].count == kBlockSize) {
        // A full block gives its upper half to a new one after it; one added at its end starts the new block
        // alone, since items mostly come in order and the full block would otherwise stay half empty for good.
        const bool atEnd = before.at == kBlockSize;
        const std::size_t keep = atEnd ? kBlockSize : kBlockSize / 2;
        Block upper{std::make_unique_for_overwrite<Item[]>(kBlockSize), kBlockSize - keep};
        Block& lower = _blocks[before.block];
        std::copy_n(lower.items.get() + keep, upper.count, upper.items.get());
        lower.count = keep;
        _blocks.insert(_blocks.begin() + static_cast<std::ptrdiff_t>(before.block) + 1, std::move(upper));
        if (atEnd || before.at > keep) {
            before = {before.block + 1, before.at - keep};
        }
    }
    Block& block = _blocks[before.block];
    std::copy_backward(block.items.get() + before.at, block.items.get() + block.count,
                       block.items.get() + block.count + 1);
    block.items[before.at] = item;
    ++block.count;
    _lastBlock = before.block;
}

void FolderNameIndex::Clear() {
    std::vector<Block>().swap(_blocks);
    _lastBlock = 0;
}

} // namespace quivet
