// Reads the IFDs of a photo's TIFF structure and their entries, every read bounded by the file.
#pragma once

#include "exif/exif_entry.h"
#include "exif/exif_stream.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quivet {

class ExifTiffReader {
public:
    // `cardinalPoint` is the file offset of the TIFF header, from which every offset inside it counts. With
    // `keptTags` given, only entries of those tags are kept and the values of all others are never read.
    ExifTiffReader(ExifStream& stream, std::uint64_t cardinalPoint, bool bigEndian,
                   std::span<const std::uint16_t> keptTags = {});

    // Appends the entries of the IFD at `offset` to `items`, tagged with `ifd`, and returns its next-IFD offset.
    // Raises EStreamReadError when the IFD or a value lies outside the file.
    std::uint32_t ReadIfd(std::uint32_t offset, TExifIFD ifd, TEntryItems& items);

private:
    // nullopt for the field types TIFF does not define and for tags not kept, which are skipped.
    std::optional<TEntryItem> ReadEntry(TExifIFD ifd);
    bool Keeps(std::uint16_t tag) const;
    void ReadValues(TEntryItem& item);
    void ReadText(TEntryItem& item);
    void Require(std::uint64_t bytes) const;

    ExifStream& _stream;
    std::uint64_t _cardinalPoint;
    bool _bigEndian;
    std::span<const std::uint16_t> _keptTags;
    std::uint64_t _valueBytesLeft;
};

} // namespace quivet
