// Texts copied into large blocks that never move: views of them stay valid until Clear, and thousands of
// short texts cost neither a heap block each nor a pass to free them.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace quivet {

class TextArena {
public:
    std::string_view Keep(std::string_view text);
    void Clear();

private:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

    std::vector<std::unique_ptr<char[]>> _blocks;
    char* _free = nullptr;
    std::size_t _left = 0;
};

} // namespace quivet
