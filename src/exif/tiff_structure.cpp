/*
 * Reads a TIFF header, then IFD0 and the IFDs its pointer tags name. One ExifTiffReader does all
 * of it, so every IFD shares the same byte order and one value-size budget.
 */
#include "exif/tiff_structure.h"

#include "exif/exif_info.h"
#include "exif/exif_tiff_reader.h"

namespace quivet {

namespace {

constexpr std::uint16_t kLittleEndianMark = 0x4949; // "II"

} // namespace

std::uint16_t ReadTiffStructure(ExifStream& stream, std::uint64_t cardinalPoint, TEntryItems& entries,
                                TEntryItems& thumbnailEntries, TExifIFD firstIfd,
                                std::span<const std::uint16_t> keptTags) {
    entries.FCardinalPoint = static_cast<std::int64_t>(cardinalPoint);
    thumbnailEntries.FCardinalPoint = static_cast<std::int64_t>(cardinalPoint);
    stream.Seek(cardinalPoint);
    // Read big-endian so the mark compares as stored: "II" gives 0x4949, while "MM" gives 0x4D4D,
    // which like any other value selects big-endian.
    const std::uint16_t byteOrder = stream.ReadWordBigEndian();
    const bool bigEndian = byteOrder != kLittleEndianMark;
    stream.Skip(2); // the TIFF magic number 42 (or a raw format's own), not compared
    const std::uint32_t ifd0 = stream.Read32(bigEndian);

    ExifTiffReader reader(stream, cardinalPoint, bigEndian, keptTags);
    const std::uint32_t ifd1 = reader.ReadIfd(ifd0, firstIfd, entries);
    // The pointer is looked up among IFD0's entries, and a zero result leaves the Exif IFD unread.
    if (const std::uint32_t exif = entries.LongValueOf(kTagExifPointer, TExifIFD::eiTIFF)) {
        reader.ReadIfd(exif, TExifIFD::eiExif, entries);
    }
    if (const std::uint32_t gps = entries.LongValueOf(kTagGpsPointer, TExifIFD::eiTIFF)) {
        reader.ReadIfd(gps, TExifIFD::eiGPS, entries);
    }
    // The Interoperability pointer is looked up among Exif IFD entries, so this must follow the
    // Exif read above.
    if (const std::uint32_t interop = entries.LongValueOf(kTagInteroperabilityPointer, TExifIFD::eiExif)) {
        reader.ReadIfd(interop, TExifIFD::eiInteroperability, entries);
    }
    // IFD1's own next-IFD offset is discarded, so no third IFD is read.
    if (ifd1 != 0) {
        reader.ReadIfd(ifd1, TExifIFD::eiTIFF, thumbnailEntries);
        if (const std::uint32_t exif = thumbnailEntries.LongValueOf(kTagExifPointer, TExifIFD::eiTIFF)) {
            reader.ReadIfd(exif, TExifIFD::eiExif, entries);
        }
    }
    return byteOrder;
}

} // namespace quivet
