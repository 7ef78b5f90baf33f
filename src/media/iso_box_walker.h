// The boxes of an ISO base media file (MP4, QuickTime, HEIF, CR3, JPEG XL container) one level at a time,
// reached by seeking over each box's size: a box at the end of a large file costs a few header reads.
#pragma once

#include "exif/exif_stream.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quivet {

// A four-character box type as the big-endian number it is stored as.
constexpr std::uint32_t FourCc(std::string_view code) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

struct IsoBox {
    std::uint32_t type = 0;
    std::uint64_t start = 0;                 // offset of the box's size field
    std::uint64_t payload = 0;               // offset of its contents, after size, type, 64-bit size and user type
    std::uint64_t end = 0;                   // offset just after the box
    std::array<std::uint8_t, 16> userType{}; // the extended type of a "uuid" box
};

class IsoBoxWalker {
public:
    // The boxes that lie in [begin, end) of the stream.
    IsoBoxWalker(ExifStream& stream, std::uint64_t begin, std::uint64_t end);
    // Walks the children of `parent`, whose contents begin `skip` bytes into its payload (4 for a full box's
    // version and flags).
    IsoBoxWalker(ExifStream& stream, const IsoBox& parent, std::uint64_t skip = 0);

    // The next box; nullopt at the end of the range and, ending the walk, on a header that does not fit it (a
    // size below the header's own, a box reaching beyond its parent) or after kMaxBoxes boxes. A size of 0
    // means "to the end of the parent"; a size of 1 is followed by a 64-bit size. Raises EStreamReadError
    // when a header lies outside the file.
    std::optional<IsoBox> Next();

    static constexpr int kMaxBoxes = 4096;

private:
    ExifStream& _stream;
    std::uint64_t _position;
    std::uint64_t _end;
    int _count = 0;
};

// The first box of `type` among the children of `parent` (contents `skip` bytes into its payload).
std::optional<IsoBox> FindChildBox(ExifStream& stream, const IsoBox& parent, std::uint32_t type,
                                   std::uint64_t skip = 0);

} // namespace quivet
