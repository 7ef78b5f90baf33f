/*
 * Implements the skip that stops at the largest offset and the read that never passes the file's
 * size and zero-fills what it could not read.
 */
#include "archive/archive_stream.h"

#include <algorithm>
#include <limits>

namespace quivet {

void ArchiveStream::Skip(std::uint64_t count) {
    // E.g. at position max minus 10, Skip(100) moves only 10.
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - _position;
    _position += std::min(count, room);
}

std::size_t ArchiveStream::Read(std::uint8_t* out, std::size_t count) {
    std::size_t done = 0;
    if (_position < _size) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, _size - _position));
        done = _source.ReadAt(_position, out, wanted);
        // A source reporting more than asked for is clamped to what was asked.
        done = std::min(done, wanted);
    }
    // Runs even when nothing was read, so out always holds count defined bytes.
    std::fill(out + done, out + count, std::uint8_t{0});
    _position += done;
    return done;
}

} // namespace quivet
