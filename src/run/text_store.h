// Texts copied into large blocks that never move, each named by a 64-bit offset: a million short names cost
// neither a heap block each nor a pass to free them, and a row refers to its text in eight bytes or less.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace quivet {

class TextStore {
public:
    using Offset = std::uint64_t;

    // A copy of `text`, which holds no NUL (paths and names never do), kept until Clear.
    Offset Keep(std::string_view text);
    std::string_view At(Offset offset) const;
    // The copy itself, which stays where it is until Clear.
    std::string_view KeepView(std::string_view text) { return At(Keep(text)); }
    void Clear();

private:
    static constexpr unsigned kBlockBits = 20;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;

    // Indexed by offset >> kBlockBits; a text longer than a block gets a block of its own size, and the
    // offsets it spans stay empty.
    std::vector<std::unique_ptr<char[]>> _blocks;
    Offset _next = 0;
    std::size_t _left = 0;
};

} // namespace quivet
