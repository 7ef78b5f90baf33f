/*
 * Presents a list of extents of another ByteSource as one contiguous source. The constructor clips
 * the extents once against the outer size, and ReadAt maps each offset through them in order. For
 * example, with a 100-byte whole and extents {90,20} and {10,5}, the kept extents are {90,10} and
 * {10,5}, and Size is 15.
 */
#include "media/byte_range_source.h"

#include <algorithm>

namespace quivet {

ByteRangeSource::ByteRangeSource(ByteSource& whole, const std::vector<ByteExtent>& extents) : _whole(whole) {
    const std::uint64_t wholeSize = whole.Size();
    for (const ByteExtent& extent : extents) {
        // The first extent that starts at or past the outer end stops the loop, so later extents
        // are dropped even if they fit.
        if (_extents.size() == kMaxExtents || extent.offset >= wholeSize) {
            break;
        }
        const std::uint64_t length = std::min(extent.length, wholeSize - extent.offset);
        _extents.push_back({extent.offset, length});
        _size += length;
    }
}

std::size_t ByteRangeSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    std::uint64_t skip = offset;
    for (const ByteExtent& extent : _extents) {
        if (done == count) {
            break;
        }
        // Extents lying wholly before the requested offset are skipped. With the example, offset
        // 12 skips the first 10 bytes and reads from outer offset 12, at most 3 bytes.
        if (skip >= extent.length) {
            skip -= extent.length;
            continue;
        }
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, extent.length - skip));
        const std::size_t got = _whole.ReadAt(extent.offset + skip, out + done, wanted);
        done += got;
        // A short read from the outer source ends the read, so the count returned may be less than
        // requested. An offset past Size returns 0.
        if (got != wanted) {
            break;
        }
        skip = 0;
    }
    return done;
}

} // namespace quivet
