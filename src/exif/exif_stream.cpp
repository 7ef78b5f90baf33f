/*
 * Serves many small reads of a ByteSource from two cached windows of up to 64 KiB, so they cost
 * few source reads. Fetch checks bounds, then either reuses a window that covers the request or
 * has Load refill the least recently used one, and advances the position. The fixed-width reads
 * decode Fetch's bytes with Assemble. Reads longer than a window skip the cache, and any read past
 * the size taken at construction throws EStreamReadError.
 */
#include "exif/exif_stream.h"

#include <algorithm>
#include <cstring>

namespace quivet {

namespace {

// Large enough for the biggest JPEG segment (64 KiB) with its neighbours, small enough to cost nothing.
constexpr std::size_t kWindowSize = 64 * 1024;

// Shifts in one byte at a time. Bytes 12 34 give 0x1234 big-endian and 0x3412 little-endian, where
// the index runs from the last byte down.
std::uint64_t Assemble(const std::uint8_t* bytes, std::size_t count, bool bigEndian) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = bigEndian ? i : count - 1 - i;
        value = (value << 8) | bytes[index];
    }
    return value;
}

} // namespace

ExifStream::ExifStream(ByteSource& source) : _source(source), _size(source.Size()) {}

void ExifStream::Skip(std::int64_t distance) {
    // Negating distance+1 cannot overflow even for the most negative value. From position 10, a
    // distance of -10 reaches 0 but -11 throws.
    if (distance < 0 && static_cast<std::uint64_t>(-(distance + 1)) >= _position) {
        throw EStreamReadError();
    }
    _position += static_cast<std::uint64_t>(distance);
}

std::uint8_t ExifStream::ReadByte() {
    return *Fetch(1);
}

std::uint16_t ExifStream::Read16(bool bigEndian) {
    return static_cast<std::uint16_t>(Assemble(Fetch(2), 2, bigEndian));
}

std::uint32_t ExifStream::Read32(bool bigEndian) {
    return static_cast<std::uint32_t>(Assemble(Fetch(4), 4, bigEndian));
}

std::uint64_t ExifStream::Read64(bool bigEndian) {
    return Assemble(Fetch(8), 8, bigEndian);
}

void ExifStream::Read(void* buffer, std::size_t count) {
    if (count == 0) {
        return;
    }
    if (count <= kWindowSize) {
        std::memcpy(buffer, Fetch(count), count);
        return;
    }
    // A long value goes straight to the caller's buffer.
    if (_position > _size || count > _size - _position) {
        throw EStreamReadError();
    }
    ++_sourceReads;
    _sourceBytes += count;
    if (_source.ReadAt(_position, buffer, count) != count) {
        throw EStreamReadError();
    }
    _position += count;
}

const std::uint8_t* ExifStream::Fetch(std::size_t count) {
    // Two comparisons, so the subtraction cannot wrap when the position already lies past the end.
    if (_position > _size || count > _size - _position) {
        throw EStreamReadError();
    }
    const auto covers = [&](const Window& w) {
        return _position >= w.offset && _position - w.offset + count <= w.bytes.size();
    };
    auto hit = std::find_if(_windows.begin(), _windows.end(), covers);
    Window& window = hit != _windows.end() ? *hit : Load(_position);
    if (!covers(window)) {
        throw EStreamReadError();
    }
    window.lastUse = ++_clock;
    const std::uint8_t* bytes = window.bytes.data() + (_position - window.offset);
    _position += count;
    return bytes;
}

ExifStream::Window& ExifStream::Load(std::uint64_t offset) {
    // Both windows start with lastUse 0, so the first two loads fill them in array order.
    Window& window = *std::min_element(_windows.begin(), _windows.end(),
                                       [](const Window& a, const Window& b) { return a.lastUse < b.lastUse; });
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kWindowSize, _size - offset));
    window.offset = offset;
    window.bytes.resize(wanted);
    ++_sourceReads;
    _sourceBytes += wanted;
    // A short source read shrinks the window, which then fails Fetch's cover check instead of
    // handing out bytes never read.
    window.bytes.resize(_source.ReadAt(offset, window.bytes.data(), wanted));
    return window;
}

} // namespace quivet
