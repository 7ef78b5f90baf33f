// Part of a file as a file of its own: the bytes of an embedded item (an EXIF block inside a box, a chunk, a
// preview JPEG), so that a reader of the item can neither read past it nor take offsets from the outer file.
#pragma once

#include "platform/file_system.h"

#include <cstdint>
#include <vector>

namespace quivet {

struct ByteExtent {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

class ByteRangeSource final : public ByteSource {
public:
    // The extents in order, each cut to the part that lies inside `whole`; at most kMaxExtents are kept.
    ByteRangeSource(ByteSource& whole, const std::vector<ByteExtent>& extents);

    std::uint64_t Size() const override { return _size; }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;

    static constexpr std::size_t kMaxExtents = 64;

private:
    ByteSource& _whole;
    std::vector<ByteExtent> _extents;
    std::uint64_t _size = 0;
};

} // namespace quivet
