// The entries of a photo's TIFF structure: one tag with its field type, count and values, and the lists that hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quivet {

enum class TExifIFD { eiTIFF, eiExif, eiGPS, eiInteroperability };

// TIFF field types.
enum : std::uint8_t {
    kExifByte = 1,
    kExifAscii = 2,
    kExifShort = 3,
    kExifLong = 4,
    kExifRational = 5,
    kExifSByte = 6,
    kExifUndefined = 7,
    kExifSShort = 8,
    kExifSLong = 9,
    kExifSRational = 10,
    kExifFloat = 11,
    kExifDouble = 12,
};

// Bytes of one value of a field type; 0 for the types TIFF does not define (0 and above 12).
std::size_t ExifTypeSize(std::uint8_t format);

struct TEntryValues {
    // BYTE, SHORT, LONG and their signed forms, UNDEFINED; RATIONAL and SRATIONAL as numerator, denominator pairs.
    std::vector<std::int64_t> Integers;
    std::vector<double> Reals; // FLOAT, DOUBLE
    std::string Text;          // ASCII, each byte as the character of the same code, in UTF-8
};

struct TEntryItem {
    std::uint16_t FTag = 0;
    std::uint8_t FFormat = 0; // the low 8 bits of the stored type
    TExifIFD FIFD = TExifIFD::eiTIFF;
    std::uint32_t FExifDataCount = 0; // the count as stored
    std::uint32_t FDataCount = 0;     // values held: one text for ASCII
    std::uint32_t FOffset = 0;        // offset of the values from the TIFF header, 0 when they sat in the entry
    TEntryValues FDatas;
};

class TEntryItems {
public:
    void Clear() { _items.clear(); }
    void Add(TEntryItem item) { _items.push_back(std::move(item)); }
    std::size_t Count() const { return _items.size(); }
    const TEntryItem& operator[](std::size_t index) const { return _items[index]; }
    // Index of the first entry, in reading order, with this tag in this IFD; -1 when there is none.
    int IndexOfTag(std::uint16_t tag, TExifIFD ifd) const;
    // The first value of a LONG entry with this tag in this IFD; 0 when there is none or it has another type.
    std::uint32_t LongValueOf(std::uint16_t tag, TExifIFD ifd) const;
    // The text of an ASCII entry with this tag in this IFD; empty when there is none or it has another type.
    std::string TextOf(std::uint16_t tag, TExifIFD ifd) const;

    // File offset of the TIFF header, from which the entries' value offsets count.
    std::int64_t FCardinalPoint = 0;

private:
    std::vector<TEntryItem> _items;
};

} // namespace quivet
