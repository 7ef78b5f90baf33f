// Builds JPEG and TIFF bytes for the photo reader's tests: segments, an APP1 with chosen IFDs and tags, either order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quivet::test {

enum class IfdSlot { Ifd0, Exif, Gps, Interoperability, Ifd1, Ifd1Exif };

struct TiffTag {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    // Values as numbers, written with the type's size in the TIFF's byte order...
    std::vector<std::uint64_t> numbers;
    // ...or as bytes taken as they are (ASCII, UNDEFINED).
    std::string bytes;
    // A pointer tag whose value is the offset of another IFD of the same TIFF.
    std::optional<IfdSlot> pointsTo;
    // A value offset forced onto an out-of-line value, wherever it points.
    std::optional<std::uint32_t> forcedOffset;
};

// ASCII text with its terminating zero.
TiffTag AsciiTag(std::uint16_t tag, const std::string& text);
TiffTag LongTag(std::uint16_t tag, std::uint32_t value);
TiffTag NumbersTag(std::uint16_t tag, std::uint16_t type, std::vector<std::uint64_t> values);
TiffTag PointerTag(std::uint16_t tag, IfdSlot target);
// An entry whose 4-byte value field is given as it is stored.
TiffTag RawTag(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t field);

struct TiffLayout {
    bool bigEndian = false;
    std::vector<TiffTag> ifd0;
    std::vector<TiffTag> exif;
    std::vector<TiffTag> gps;
    std::vector<TiffTag> interoperability;
    std::vector<TiffTag> ifd1;     // linked as IFD0's next IFD when not empty
    std::vector<TiffTag> ifd1Exif; // reached only through a pointer tag in IFD1
};

// The TIFF structure: header, then each IFD followed by its out-of-line values.
std::string BuildTiff(const TiffLayout& shape);
// A tag set with the usual pointer and the two dates in their IFDs; an empty text leaves its tag out.
TiffLayout DatedTiff(bool bigEndian, const std::string& dateTimeOriginal, const std::string& dateTime);

// One marker segment: FF, the marker, the big-endian length (payload + 2) and the payload.
std::string Segment(std::uint8_t marker, const std::string& payload);
std::string JfifSegment();
std::string ExifSegment(const std::string& tiff);
std::string QuantisationSegment();
// A baseline frame header (SOF0) for one component of the given size.
std::string FrameSegment(std::uint16_t height, std::uint16_t width);

// SOI, the given segments, then a frame header, a scan with `imageBytes` of entropy-coded filler, and EOI.
std::string Jpeg(const std::vector<std::string>& segments, std::size_t imageBytes = 64);
// The common camera layout: SOI, JFIF APP0, APP1 with the TIFF, DQT, frame, scan, EOI.
std::string CameraJpeg(const std::string& tiff, std::size_t imageBytes = 64);

} // namespace quivet::test
