/*
 * Walks sibling boxes one level deep by reading each header and seeking to the box's end, and
 * FindChildBox returns the first box of a type. Each Next call seeks to its own position first, so
 * callers may read box contents between calls.
 */
#include "media/iso_box_walker.h"

#include <algorithm>

namespace quivet {

// Clamping to the file size means a parent that claims more bytes than the file holds ends the
// walk at the file's end.
IsoBoxWalker::IsoBoxWalker(ExifStream& stream, std::uint64_t begin, std::uint64_t end)
    : _stream(stream), _position(begin), _end(std::min(end, stream.Size())) {}

// Capping skip at the payload length turns a box too short for its version and flags into an empty
// walk.
IsoBoxWalker::IsoBoxWalker(ExifStream& stream, const IsoBox& parent, std::uint64_t skip)
    : IsoBoxWalker(stream, parent.payload + std::min(skip, parent.end - parent.payload), parent.end) {}

std::optional<IsoBox> IsoBoxWalker::Next() {
    if (_position >= _end || _end - _position < 8 || _count == kMaxBoxes) {
        return std::nullopt;
    }
    ++_count;
    IsoBox box;
    box.start = _position;
    _stream.Seek(_position);
    const std::uint64_t size32 = _stream.Read32(true);
    box.type = _stream.Read32(true);
    std::uint64_t header = 8;
    std::uint64_t size = size32;
    if (size32 == 1) {
        if (_end - _position < 16) {
            _position = _end;
            return std::nullopt;
        }
        size = _stream.Read64(true);
        header = 16;
    } else if (size32 == 0) {
        size = _end - _position;
    }
    if (box.type == FourCc("uuid")) {
        header += box.userType.size();
    }
    // Each box moves the walk on by at least its header, so the walk ends.
    if (size < header || size > _end - _position) {
        _position = _end;
        return std::nullopt;
    }
    if (box.type == FourCc("uuid")) {
        _stream.Read(box.userType.data(), box.userType.size());
    }
    box.payload = _position + header;
    box.end = _position + size;
    _position = box.end;
    return box;
}

std::optional<IsoBox> FindChildBox(ExifStream& stream, const IsoBox& parent, std::uint32_t type, std::uint64_t skip) {
    IsoBoxWalker walker(stream, parent, skip);
    while (auto box = walker.Next()) {
        if (box->type == type) {
            return box;
        }
    }
    return std::nullopt;
}

} // namespace quivet
