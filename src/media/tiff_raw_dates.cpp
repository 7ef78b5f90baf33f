/*
 * Reads the EXIF dates of TIFF-based files after checking their first four bytes against the
 * accepted byte-order marks. The EXIF structure is then read from offset 0.
 */
#include "media/tiff_raw_dates.h"

#include "exif/exif_stream.h"
#include "media/exif_date_fields.h"

#include <array>
#include <cstring>

namespace quivet {

bool HasTiffMagic(ByteSource& source) {
    // Byte order and magic number; the raw variants replace 42 by a mark of their own.
    static constexpr std::array<const char*, 5> kMagics = {"II*\0", "MM\0*", "IIRO", "MMOR", "IIU\0"};
    char start[4];
    // Files under 8 bytes are refused: they are too short for the byte-order mark, the magic and
    // the first directory offset.
    if (source.Size() < 8 || source.ReadAt(0, start, sizeof start) != sizeof start) {
        return false;
    }
    for (const char* magic : kMagics) {
        if (std::memcmp(start, magic, sizeof start) == 0) {
            return true;
        }
    }
    return false;
}

MediaDateFields ReadTiffRawDates(ByteSource& source, const TimeZone& zone) {
    MediaDateFields fields;
    if (!HasTiffMagic(source)) {
        return fields;
    }
    ExifStream stream(source);
    AppendExifDateFields(ReadTiffDateEntries(stream, 0), zone, 0, fields);
    return fields;
}

} // namespace quivet
