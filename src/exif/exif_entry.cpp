/*
 * Gives each TIFF field type its value size and looks entries up by tag and IFD.
 */
#include "exif/exif_entry.h"

namespace quivet {

std::size_t ExifTypeSize(std::uint8_t format) {
    switch (format) {
    case kExifByte:
    case kExifAscii:
    case kExifSByte:
    case kExifUndefined:
        return 1;
    case kExifShort:
    case kExifSShort:
        return 2;
    case kExifLong:
    case kExifSLong:
    case kExifFloat:
        return 4;
    case kExifRational:
    case kExifSRational:
    case kExifDouble:
        return 8;
    // A size of 0 lets a caller tell an unknown type apart from every defined type.
    default:
        return 0;
    }
}

int TEntryItems::IndexOfTag(std::uint16_t tag, TExifIFD ifd) const {
    // A linear scan in reading order, so a later entry with the same tag and IFD is never found.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].FTag == tag && _items[i].FIFD == ifd) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::uint32_t TEntryItems::LongValueOf(std::uint16_t tag, TExifIFD ifd) const {
    const int index = IndexOfTag(tag, ifd);
    if (index < 0) {
        return 0;
    }
    const TEntryItem& item = _items[static_cast<std::size_t>(index)];
    // A LONG entry that has no values reads as 0, the same as a missing entry.
    if (item.FFormat != kExifLong || item.FDatas.Integers.empty()) {
        return 0;
    }
    return static_cast<std::uint32_t>(item.FDatas.Integers.front());
}

std::string TEntryItems::TextOf(std::uint16_t tag, TExifIFD ifd) const {
    const int index = IndexOfTag(tag, ifd);
    // A non-ASCII entry gives an empty text, just as a missing one does.
    if (index < 0 || _items[static_cast<std::size_t>(index)].FFormat != kExifAscii) {
        return {};
    }
    return _items[static_cast<std::size_t>(index)].FDatas.Text;
}

} // namespace quivet
