/*
 * Parses TIFF IFD tables from an ExifStream into TEntryItems, with offsets counted from the TIFF
 * header's file offset. ReadIfd bounds-checks a whole table, then passes each 12-byte entry to
 * ReadEntry. ReadEntry drops unknown types and unkept tags, finds the value inline or at its
 * offset, charges its size to a 1 MiB budget shared by every IFD this reader reads, and decodes it
 * through ReadValues or ReadText. Each step moves the stream, so ReadIfd seeks on its own to each
 * entry and to the next-IFD offset.
 */
#include "exif/exif_tiff_reader.h"

#include <algorithm>
#include <bit>
#include <string>

namespace quivet {

namespace {

// Tag 2 bytes, type 2, count 4, then a 4-byte value or value offset.
constexpr std::uint64_t kEntrySize = 12;

// A real APP1 segment holds at most 64 KiB; values adding up to far more than that come from a damaged count
// (or IFDs pointing at one another) and must not turn into a huge allocation.
constexpr std::uint64_t kMaxValueBytes = 1024 * 1024;

// Treats the byte as a Latin-1 code point and writes it as UTF-8: 0x41 stays 'A', while 0xE9
// becomes C3 A9.
void AppendLatin1(std::string& text, unsigned char c) {
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else {
        text.push_back(static_cast<char>(0xC0 | (c >> 6)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

ExifTiffReader::ExifTiffReader(ExifStream& stream, std::uint64_t cardinalPoint, bool bigEndian,
                               std::span<const std::uint16_t> keptTags)
    : _stream(stream), _cardinalPoint(cardinalPoint), _bigEndian(bigEndian), _keptTags(keptTags),
      _valueBytesLeft(kMaxValueBytes) {}

bool ExifTiffReader::Keeps(std::uint16_t tag) const {
    return _keptTags.empty() || std::find(_keptTags.begin(), _keptTags.end(), tag) != _keptTags.end();
}

void ExifTiffReader::Require(std::uint64_t bytes) const {
    const std::uint64_t position = _stream.Position();
    if (position > _stream.Size() || bytes > _stream.Size() - position) {
        throw EStreamReadError();
    }
}

std::uint32_t ExifTiffReader::ReadIfd(std::uint32_t offset, TExifIFD ifd, TEntryItems& items) {
    const std::uint64_t start = _cardinalPoint + offset;
    _stream.Seek(start);
    const std::uint16_t count = _stream.Read16(_bigEndian);
    // The whole table and the next-IFD offset must lie in the file before any entry counts.
    Require(count * kEntrySize + 4);
    for (std::uint64_t i = 0; i < count; ++i) {
        // A fresh seek is needed for each entry, since ReadEntry leaves the stream at a value
        // offset, or mid-entry when it skips one.
        _stream.Seek(start + 2 + i * kEntrySize);
        if (auto item = ReadEntry(ifd)) {
            items.Add(std::move(*item));
        }
    }
    _stream.Seek(start + 2 + count * kEntrySize);
    return _stream.Read32(_bigEndian);
}

std::optional<TEntryItem> ExifTiffReader::ReadEntry(TExifIFD ifd) {
    const std::uint64_t entryStart = _stream.Position();
    TEntryItem item;
    item.FTag = _stream.Read16(_bigEndian);
    item.FFormat = static_cast<std::uint8_t>(_stream.Read16(_bigEndian) & 0xFF);
    item.FIFD = ifd;
    item.FExifDataCount = _stream.Read32(_bigEndian);
    const std::uint64_t typeSize = ExifTypeSize(item.FFormat);
    if (typeSize == 0 || !Keeps(item.FTag)) {
        return std::nullopt;
    }
    // 64-bit arithmetic: a count near 2^32 cannot wrap into a small size.
    const std::uint64_t size = typeSize * item.FExifDataCount;
    // A value of up to 4 bytes sits in the entry's last field, where the stream now stands; a
    // larger one lies at an offset from the cardinal point. Two SHORTs (4 bytes) are inline, three
    // (6 bytes) are not.
    if (size > 4) {
        item.FOffset = _stream.Read32(_bigEndian);
        _stream.Seek(_cardinalPoint + item.FOffset);
    }
    // A value over the budget or outside the file makes the whole ReadIfd throw; the entry is not
    // just skipped.
    if (size > _valueBytesLeft) {
        throw EStreamReadError();
    }
    Require(size);
    _valueBytesLeft -= size;
    ReadValues(item);
    _stream.Seek(entryStart + kEntrySize);
    return item;
}

void ExifTiffReader::ReadValues(TEntryItem& item) {
    if (item.FFormat == kExifAscii) {
        ReadText(item);
        return;
    }
    TEntryValues& values = item.FDatas;
    const std::uint32_t count = item.FExifDataCount;
    // A RATIONAL stores numerator then denominator, so Integers gets two values per counted item
    // while FDataCount still counts items.
    const bool pairs = item.FFormat == kExifRational || item.FFormat == kExifSRational;
    const bool reals = item.FFormat == kExifFloat || item.FFormat == kExifDouble;
    if (reals) {
        values.Reals.reserve(count);
    } else {
        values.Integers.reserve(pairs ? 2 * static_cast<std::size_t>(count) : count);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        switch (item.FFormat) {
        case kExifByte:
        case kExifUndefined:
            values.Integers.push_back(_stream.ReadByte());
            break;
        case kExifSByte:
            // The casts sign-extend: a byte 0xFF read as SBYTE becomes -1.
            values.Integers.push_back(static_cast<std::int8_t>(_stream.ReadByte()));
            break;
        case kExifShort:
            values.Integers.push_back(_stream.Read16(_bigEndian));
            break;
        case kExifSShort:
            values.Integers.push_back(static_cast<std::int16_t>(_stream.Read16(_bigEndian)));
            break;
        case kExifLong:
            values.Integers.push_back(_stream.Read32(_bigEndian));
            break;
        case kExifSLong:
            values.Integers.push_back(static_cast<std::int32_t>(_stream.Read32(_bigEndian)));
            break;
        case kExifRational:
            values.Integers.push_back(_stream.Read32(_bigEndian));
            values.Integers.push_back(_stream.Read32(_bigEndian));
            break;
        case kExifSRational:
            values.Integers.push_back(static_cast<std::int32_t>(_stream.Read32(_bigEndian)));
            values.Integers.push_back(static_cast<std::int32_t>(_stream.Read32(_bigEndian)));
            break;
        case kExifFloat:
            // Reinterprets the 32 bits as a float without numeric conversion; the read has already
            // applied the byte order.
            values.Reals.push_back(std::bit_cast<float>(_stream.Read32(_bigEndian)));
            break;
        case kExifDouble:
            values.Reals.push_back(std::bit_cast<double>(_stream.Read64(_bigEndian)));
            break;
        default:
            break;
        }
    }
    item.FDataCount = count;
}

void ExifTiffReader::ReadText(TEntryItem& item) {
    std::string raw(item.FExifDataCount, '\0');
    // Reads every counted byte, so a string leaving the file throws; one longer than 64 KiB takes
    // ExifStream's direct path. The text keeps only what precedes the first NUL.
    _stream.Read(raw.data(), raw.size());
    for (const char c : raw) {
        if (c == '\0') {
            break;
        }
        AppendLatin1(item.FDatas.Text, static_cast<unsigned char>(c));
    }
    // The whole string counts as one value; a zero count gives none.
    item.FDataCount = item.FExifDataCount == 0 ? 0 : 1;
}

} // namespace quivet
