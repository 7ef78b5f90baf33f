#include "run/text_store.h"

#include <cstring>

namespace quivet {

TextStore::Offset TextStore::Keep(std::string_view text) {
    const std::size_t size = text.size() + 1; // the NUL ends it
    if (size > _left) {
        // A long text fills its own block: the next text starts a new one, at an offset of its own block.
        const std::size_t blocks = (size + kBlockSize - 1) / kBlockSize;
        const std::size_t bytes = blocks == 1 ? kBlockSize : size;
        _next = static_cast<Offset>(_blocks.size()) << kBlockBits;
        _blocks.push_back(std::make_unique_for_overwrite<char[]>(bytes));
        _blocks.resize(_blocks.size() + blocks - 1);
        _left = bytes;
    }
    const Offset kept = _next;
    char* at = _blocks[static_cast<std::size_t>(kept >> kBlockBits)].get() + (kept & (kBlockSize - 1));
    if (!text.empty()) {
        std::memcpy(at, text.data(), text.size());
    }
    at[text.size()] = '\0';
    _next += size;
    _left -= size;
    return kept;
}

std::string_view TextStore::At(Offset offset) const {
    return _blocks[static_cast<std::size_t>(offset >> kBlockBits)].get() + (offset & (kBlockSize - 1));
}

void TextStore::Clear() {
    _blocks.clear();
    _blocks.shrink_to_fit();
    _next = 0;
    _left = 0;
}

} // namespace quivet
