#include "treeview/text_arena.h"

#include <algorithm>
#include <cstring>

namespace quivet {

std::string_view TextArena::Keep(std::string_view text) {
    if (text.size() > _left) {
        // A text longer than a block gets a block of its own size.
        const std::size_t size = std::max(kBlockSize, text.size());
        _blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        _free = _blocks.back().get();
        _left = size;
    }
    if (!text.empty()) {
        std::memcpy(_free, text.data(), text.size());
    }
    const std::string_view kept(_free, text.size());
    _free += text.size();
    _left -= text.size();
    return kept;
}

void TextArena::Clear() {
    _blocks.clear();
    _blocks.shrink_to_fit();
    _free = nullptr;
    _left = 0;
}

} // namespace quivet
