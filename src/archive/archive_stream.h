// A read position over an archive's bytes, kept the way a file stream keeps one.
#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <cstdint>

namespace quivet {

// Reads advance the position by what they read; a seek may go past the end of the file, after which reads
// return nothing. No read ever asks the source for bytes outside the file.
class ArchiveStream {
public:
    explicit ArchiveStream(ByteSource& source) : _source(source), _size(source.Size()) {}

    std::uint64_t Size() const { return _size; }
    std::uint64_t Position() const { return _position; }
    void Seek(std::uint64_t position) { _position = position; }
    // Moves forward; the position stops at the largest offset rather than wrapping.
    void Skip(std::uint64_t count);

    // Reads up to `count` bytes at the position and fills the rest of `out` with zeros, as a header cut off by
    // the end of the file reads. Returns how many bytes came from the file.
    std::size_t Read(std::uint8_t* out, std::size_t count);

private:
    ByteSource& _source;
    std::uint64_t _size;
    std::uint64_t _position = 0;
};

} // namespace quivet
