/*
 * Assembles byte-exact TIFF and JPEG data for the reader tests. BuildTiff lays out the IFDs in a
 * fixed slot order in two passes. The first pass sizes each present IFD to learn every offset. The
 * second writes each IFD with its pointer tags resolved from those offsets and its out-of-line
 * values placed right after its table. The JPEG helpers wrap payloads in length-prefixed marker
 * segments and frame them with SOI, a frame header, a scan of filler and EOI.
 */
#include "jpeg_builder.h"

#include <map>
#include <stdexcept>

namespace quivet::test {

namespace {

// Gives the byte size of one value of a TIFF field type, judged by the low byte only; an unknown
// type gives 0, so its numbers are written as no bytes at all.
std::size_t TypeSize(std::uint16_t type) {
    switch (type & 0xFF) {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1;
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
        return 4;
    case 5:
    case 10:
    case 12:
        return 8;
    default:
        return 0;
    }
}

// Writes the low `size` bytes of value in the chosen order, dropping any higher bytes; for
// example, 0x0102 with size 2 gives 01 02 big-endian and 02 01 little-endian.
std::string Number(std::uint64_t value, std::size_t size, bool bigEndian) {
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t shift = 8 * (bigEndian ? size - 1 - i : i);
        out[i] = static_cast<char>((value >> shift) & 0xFF);
    }
    return out;
}

std::string BigEndian16(std::uint16_t value) {
    return Number(value, 2, true);
}

// The value bytes of a tag as written, before any padding into the 4-byte field.
std::string ValueBytes(const TiffTag& tag, bool bigEndian) {
    // When numbers are set they take precedence over bytes.
    if (!tag.numbers.empty()) {
        // RATIONAL types take two 32-bit numbers per value.
        const std::size_t size = TypeSize(tag.type) == 8 && (tag.type & 0xFF) != 12 ? 4 : TypeSize(tag.type);
        std::string out;
        for (const auto n : tag.numbers) {
            out += Number(n, size, bigEndian);
        }
        return out;
    }
    return tag.bytes;
}

struct Layout {
    std::map<IfdSlot, std::uint32_t> offsets;
};

// Sizes one IFD with its out-of-line data: a 2-byte count, 12 bytes per entry, a 4-byte next
// offset, plus each value over 4 bytes. For example, DatedTiff's Exif IFD holds an 8-byte exposure
// rational and a 20-byte date text, giving 2+24+4+8+20 = 58. This must follow WriteIfd's rules
// exactly, or later offsets drift.
std::uint32_t IfdSize(const std::vector<TiffTag>& tags, bool bigEndian) {
    std::uint32_t size = 2 + 12 * static_cast<std::uint32_t>(tags.size()) + 4;
    for (const auto& tag : tags) {
        const std::string value = ValueBytes(tag, bigEndian);
        if (value.size() > 4 && !tag.forcedOffset) {
            size += static_cast<std::uint32_t>(value.size());
        }
    }
    return size;
}

std::string WriteIfd(const std::vector<TiffTag>& tags, std::uint32_t start, std::uint32_t next, const Layout& layout,
                     bool bigEndian) {
    std::string table = Number(tags.size(), 2, bigEndian);
    std::string data;
    // dataOffset starts right after the table and the next-IFD field, matching IfdSize, so
    // out-of-line values are stored in entry order after them.
    std::uint32_t dataOffset = start + 2 + 12 * static_cast<std::uint32_t>(tags.size()) + 4;
    for (const auto& tag : tags) {
        table += Number(tag.tag, 2, bigEndian) + Number(tag.type, 2, bigEndian) + Number(tag.count, 4, bigEndian);
        if (tag.pointsTo) {
            // Target offsets come from BuildTiff's first pass; at() throws std::out_of_range if
            // the target IFD was empty and so was never laid out.
            table += Number(layout.offsets.at(*tag.pointsTo), 4, bigEndian);
            continue;
        }
        std::string value = ValueBytes(tag, bigEndian);
        // A forced offset is written as given and no value bytes are stored, so the entry may
        // point anywhere, even outside the TIFF.
        if (tag.forcedOffset) {
            table += Number(*tag.forcedOffset, 4, bigEndian);
        } else if (value.size() > 4) {
            table += Number(dataOffset, 4, bigEndian);
            data += value;
            dataOffset += static_cast<std::uint32_t>(value.size());
        } else {
            // A value of 4 bytes or fewer sits left-aligned in the field, padded with zeros.
            value.resize(4, '\0');
            table += value;
        }
    }
    return table + Number(next, 4, bigEndian) + data;
}

} // namespace

TiffTag AsciiTag(std::uint16_t tag, const std::string& text) {
    TiffTag t;
    t.tag = tag;
    t.type = 2;
    t.count = static_cast<std::uint32_t>(text.size() + 1);
    t.bytes = text + std::string(1, '\0');
    return t;
}

TiffTag LongTag(std::uint16_t tag, std::uint32_t value) {
    return NumbersTag(tag, 4, {value});
}

TiffTag NumbersTag(std::uint16_t tag, std::uint16_t type, std::vector<std::uint64_t> values) {
    TiffTag t;
    t.tag = tag;
    t.type = type;
    const bool rational = (type & 0xFF) == 5 || (type & 0xFF) == 10;
    // Rational types take a numerator and a denominator per value, so the count is half the list;
    // for example, {1, 125} gives count 1.
    t.count = static_cast<std::uint32_t>(rational ? values.size() / 2 : values.size());
    t.numbers = std::move(values);
    return t;
}

TiffTag PointerTag(std::uint16_t tag, IfdSlot target) {
    // Starts as a LONG of 0; WriteIfd replaces the field with the target IFD's offset.
    TiffTag t = LongTag(tag, 0);
    t.pointsTo = target;
    return t;
}

TiffTag RawTag(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t field) {
    TiffTag t;
    t.tag = tag;
    t.type = type;
    t.count = count;
    t.forcedOffset = field;
    return t;
}

std::string BuildTiff(const TiffLayout& shape) {
    const bool be = shape.bigEndian;
    const std::vector<std::pair<IfdSlot, const std::vector<TiffTag>*>> slots = {
        {IfdSlot::Ifd0, &shape.ifd0}, {IfdSlot::Exif, &shape.exif},
        {IfdSlot::Gps, &shape.gps},   {IfdSlot::Interoperability, &shape.interoperability},
        {IfdSlot::Ifd1, &shape.ifd1}, {IfdSlot::Ifd1Exif, &shape.ifd1Exif}};
    Layout layout;
    // The first IFD follows the 8-byte header. IFD0 is always laid out, even when empty; the other
    // slots are laid out only when they have tags.
    std::uint32_t offset = 8;
    for (const auto& [slot, tags] : slots) {
        if (slot == IfdSlot::Ifd0 || !tags->empty()) {
            layout.offsets[slot] = offset;
            offset += IfdSize(*tags, be);
        }
    }
    // The header is the byte-order mark, then 42 in that order, then offset 8 for IFD0.
    std::string out = (be ? "MM" : "II") + Number(42, 2, be) + Number(8, 4, be);
    for (const auto& [slot, tags] : slots) {
        if (!layout.offsets.count(slot)) {
            continue;
        }
        const std::uint32_t next =
            slot == IfdSlot::Ifd0 && layout.offsets.count(IfdSlot::Ifd1) ? layout.offsets.at(IfdSlot::Ifd1) : 0;
        out += WriteIfd(*tags, layout.offsets.at(slot), next, layout, be);
    }
    return out;
}

TiffLayout DatedTiff(bool bigEndian, const std::string& dateTimeOriginal, const std::string& dateTime) {
    TiffLayout shape;
    shape.bigEndian = bigEndian;
    shape.ifd0.push_back(AsciiTag(0x010F, "Quivet Test Camera"));
    if (!dateTime.empty()) {
        shape.ifd0.push_back(AsciiTag(0x0132, dateTime));
    }
    shape.ifd0.push_back(PointerTag(0x8769, IfdSlot::Exif));
    shape.exif.push_back(NumbersTag(0x829A, 5, {1, 125}));
    if (!dateTimeOriginal.empty()) {
        shape.exif.push_back(AsciiTag(0x9003, dateTimeOriginal));
    }
    return shape;
}

std::string Segment(std::uint8_t marker, const std::string& payload) {
    // The length field counts its own 2 bytes but not the marker, so a payload over 65533 bytes
    // cannot be encoded.
    if (payload.size() + 2 > 0xFFFF) {
        throw std::length_error("segment too long");
    }
    return std::string("\xFF", 1) + static_cast<char>(marker) +
           BigEndian16(static_cast<std::uint16_t>(payload.size() + 2)) + payload;
}

std::string JfifSegment() {
    return Segment(0xE0, std::string("JFIF\0\x01\x01\x00\x00\x48\x00\x48\x00\x00", 14));
}

std::string ExifSegment(const std::string& tiff) {
    return Segment(0xE1, std::string("Exif\0\0", 6) + tiff);
}

std::string QuantisationSegment() {
    return Segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
}

std::string FrameSegment(std::uint16_t height, std::uint16_t width) {
    return Segment(0xC0, std::string(1, '\x08') + BigEndian16(height) + BigEndian16(width) +
                             std::string("\x01\x01\x11\x00", 4));
}

std::string Jpeg(const std::vector<std::string>& segments, std::size_t imageBytes) {
    std::string out("\xFF\xD8", 2);
    for (const auto& segment : segments) {
        out += segment;
    }
    // The frame header is always 640 by 480 with one component, whatever the segments hold.
    out += FrameSegment(480, 640);
    out += Segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    // Entropy-coded filler never holds an 0xFF byte, so no marker appears inside it.
    for (std::size_t i = 0; i < imageBytes; ++i) {
        // i % 0xFF runs from 0 to 254 and wraps; for example, i = 255 gives 0 again.
        out += static_cast<char>(i % 0xFF);
    }
    return out + std::string("\xFF\xD9", 2);
}

std::string CameraJpeg(const std::string& tiff, std::size_t imageBytes) {
    return Jpeg({JfifSegment(), ExifSegment(tiff), QuantisationSegment()}, imageBytes);
}

} // namespace quivet::test
