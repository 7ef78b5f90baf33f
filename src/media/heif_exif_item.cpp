#include "media/heif_exif_item.h"

#include <algorithm>

namespace quivet {

namespace {

// Version and flags of a full box (ISO/IEC 14496-12, 4.2).
constexpr std::uint64_t kFullBoxHeader = 4;
// Far more items than any photo holds; a damaged count must not make the walk long.
constexpr std::uint32_t kMaxItems = 65536;

std::uint8_t ReadVersion(ExifStream& stream, const IsoBox& box) {
    stream.Seek(box.payload);
    const std::uint8_t version = stream.ReadByte();
    stream.Skip(3); // flags
    return version;
}

// An unsigned big-endian number of 0, 4 or 8 bytes, as the item location box sizes its fields.
std::uint64_t ReadSized(ExifStream& stream, unsigned bytes) {
    switch (bytes) {
    case 4:
        return stream.Read32(true);
    case 8:
        return stream.Read64(true);
    default:
        return 0;
    }
}

// The item ID of the first item information entry (infe, version 2 or 3) of type "Exif" (ISO/IEC 23008-12,
// 9.2 and ISO/IEC 14496-12, 8.11.6).
std::optional<std::uint32_t> FindExifItemId(ExifStream& stream, const IsoBox& iinf) {
    const std::uint8_t version = ReadVersion(stream, iinf);
    const std::uint64_t countBytes = version == 0 ? 2 : 4;
    IsoBoxWalker walker(stream, iinf, kFullBoxHeader + countBytes);
    while (auto infe = walker.Next()) {
        if (infe->type != FourCc("infe")) {
            continue;
        }
        const std::uint8_t infeVersion = ReadVersion(stream, *infe);
        if (infeVersion < 2) {
            continue; // versions 0 and 1 carry no item type
        }
        const std::uint32_t id = infeVersion == 2 ? stream.Read16(true) : stream.Read32(true);
        stream.Skip(2); // item_protection_index
        if (stream.Read32(true) == FourCc("Exif")) {
            return id;
        }
    }
    return std::nullopt;
}

struct ItemPlace {
    std::vector<ByteExtent> extents;
    unsigned constructionMethod = 0; // 0 file offsets, 1 offsets into the meta box's idat, 2 another item
};

// The extents of item `id` in the item location box (ISO/IEC 14496-12, 8.11.3), versions 0 to 2.
std::optional<ItemPlace> FindItemPlace(ExifStream& stream, const IsoBox& iloc, std::uint32_t id) {
    const std::uint8_t version = ReadVersion(stream, iloc);
    if (version > 2) {
        return std::nullopt;
    }
    const std::uint8_t sizes = stream.ReadByte();
    const std::uint8_t moreSizes = stream.ReadByte();
    const unsigned offsetSize = sizes >> 4;
    const unsigned lengthSize = sizes & 0x0F;
    const unsigned baseOffsetSize = moreSizes >> 4;
    const unsigned indexSize = version == 0 ? 0 : moreSizes & 0x0F;
    const auto valid = [](unsigned bytes) { return bytes == 0 || bytes == 4 || bytes == 8; };
    if (!valid(offsetSize) || !valid(lengthSize) || !valid(baseOffsetSize) || !valid(indexSize)) {
        return std::nullopt;
    }
    const unsigned extentBytes = indexSize + offsetSize + lengthSize;
    const std::uint32_t itemCount = version < 2 ? stream.Read16(true) : stream.Read32(true);
    for (std::uint32_t i = 0; i < itemCount && i < kMaxItems && stream.Position() < iloc.end; ++i) {
        const std::uint32_t itemId = version < 2 ? stream.Read16(true) : stream.Read32(true);
        ItemPlace place;
        if (version > 0) {
            place.constructionMethod = stream.Read16(true) & 0x0F;
        }
        stream.Skip(2); // data_reference_index: 0, this file
        const std::uint64_t baseOffset = ReadSized(stream, baseOffsetSize);
        const std::uint16_t extentCount = stream.Read16(true);
        if (extentBytes == 0 && extentCount > 0 && itemId == id) {
            // Extents of no stored fields: one extent, all the data from the base offset on.
            place.extents.push_back({baseOffset, ~std::uint64_t{0}});
        }
        for (std::uint16_t e = 0; extentBytes != 0 && e < extentCount && stream.Position() < iloc.end; ++e) {
            ReadSized(stream, indexSize);
            const std::uint64_t offset = ReadSized(stream, offsetSize);
            const std::uint64_t length = ReadSized(stream, lengthSize);
            if (itemId == id && place.extents.size() < ByteRangeSource::kMaxExtents) {
                // A length of 0 stands for the rest of the data the offset points into.
                place.extents.push_back({baseOffset + offset, length == 0 ? ~std::uint64_t{0} : length});
            }
        }
        if (itemId == id) {
            return place;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<ByteExtent>> FindHeifExifItem(ExifStream& stream, const IsoBox& meta) {
    const auto iinf = FindChildBox(stream, meta, FourCc("iinf"), kFullBoxHeader);
    if (!iinf) {
        return std::nullopt;
    }
    const auto id = FindExifItemId(stream, *iinf);
    const auto iloc = id ? FindChildBox(stream, meta, FourCc("iloc"), kFullBoxHeader) : std::nullopt;
    auto place = iloc ? FindItemPlace(stream, *iloc, *id) : std::nullopt;
    if (!place || place->extents.empty() || place->constructionMethod > 1) {
        return std::nullopt;
    }
    if (place->constructionMethod == 1) {
        // Offsets into the item data box of the same meta box.
        const auto idat = FindChildBox(stream, meta, FourCc("idat"), kFullBoxHeader);
        if (!idat) {
            return std::nullopt;
        }
        const std::uint64_t size = idat->end - idat->payload;
        for (ByteExtent& extent : place->extents) {
            if (extent.offset >= size) {
                return std::nullopt;
            }
            extent.length = std::min(extent.length, size - extent.offset);
            extent.offset += idat->payload;
        }
    }
    return std::move(place->extents);
}

} // namespace quivet
