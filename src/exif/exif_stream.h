// Buffered, bounded reading of a photo's bytes: a few large reads of the file serve the many small reads of the parser.
#pragma once

#include "platform/file_system.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace quivet {

// A read that the file cannot satisfy in full (it ends first, or the read failed).
class EStreamReadError : public std::runtime_error {
public:
    EStreamReadError() : std::runtime_error("Stream read error") {}
};

class ExifStream {
public:
    explicit ExifStream(ByteSource& source);
    ExifStream(const ExifStream&) = delete;
    ExifStream& operator=(const ExifStream&) = delete;

    std::uint64_t Size() const { return _size; }
    std::uint64_t Position() const { return _position; }
    // The position may lie past the end: only the next read fails.
    void Seek(std::uint64_t position) { _position = position; }
    // Moves by a signed distance; a move before the start of the file fails like a read.
    void Skip(std::int64_t distance);

    std::uint8_t ReadByte();
    std::uint16_t ReadWordBigEndian() { return Read16(true); }
    std::uint16_t Read16(bool bigEndian);
    std::uint32_t Read32(bool bigEndian);
    std::uint64_t Read64(bool bigEndian);
    // Fills `buffer` with `count` bytes from the position, or raises EStreamReadError.
    void Read(void* buffer, std::size_t count);

    // How many reads reached the file, and how many bytes they asked for.
    std::size_t SourceReads() const { return _sourceReads; }
    std::uint64_t SourceBytes() const { return _sourceBytes; }

private:
    struct Window {
        std::uint64_t offset = 0;
        std::vector<std::uint8_t> bytes;
        std::uint64_t lastUse = 0;
    };

    const std::uint8_t* Fetch(std::size_t count);
    Window& Load(std::uint64_t offset);

    ByteSource& _source;
    std::uint64_t _size;
    std::uint64_t _position = 0;
    // Two windows: the start of the file (segments, TIFF data) and wherever the frame header walk has gone.
    std::array<Window, 2> _windows;
    std::uint64_t _clock = 0;
    std::size_t _sourceReads = 0;
    std::uint64_t _sourceBytes = 0;
};

} // namespace quivet
