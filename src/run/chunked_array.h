// An array grown in fixed chunks: appending never moves what is there, so a million rows are never held twice
// while the array grows, and the memory it takes is the rows' own and one pointer per chunk.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace quivet {

template <typename T, unsigned ChunkBits = 12> class ChunkedArray {
public:
    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T& operator[](std::size_t i) { return _chunks[i >> ChunkBits][i & kMask]; }
    const T& operator[](std::size_t i) const { return _chunks[i >> ChunkBits][i & kMask]; }

    void push_back(const T& value) {
        if ((_size >> ChunkBits) == _chunks.size()) {
            _chunks.push_back(std::make_unique_for_overwrite<T[]>(kChunk));
        }
        (*this)[_size++] = value;
    }

    void clear() {
        _chunks.clear();
        _chunks.shrink_to_fit();
        _size = 0;
    }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << ChunkBits;
    static constexpr std::size_t kMask = kChunk - 1;

    std::vector<std::unique_ptr<T[]>> _chunks;
    std::size_t _size = 0;
};

} // namespace quivet
