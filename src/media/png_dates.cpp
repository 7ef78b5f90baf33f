/*
 * Reads the EXIF dates of a PNG by walking its chunks from just after the signature until it meets
 * the eXIf chunk, image data, the end chunk, an oversized length or the end of the file. At most
 * one eXIf chunk is read.
 */
#include "media/png_dates.h"

#include "exif/exif_stream.h"
#include "media/exif_date_fields.h"
#include "media/file_signature.h"
#include "media/iso_box_walker.h"

#include <cstring>

namespace quivet {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int kMaxChunks = 4096;
// PNG limits a chunk's length to 2^31 - 1 bytes.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;

} // namespace

MediaDateFields ReadPngDates(ByteSource& source, const TimeZone& zone) {
    MediaDateFields fields;
    ExifStream stream(source);
    if (!StartsWithSignature(stream, kSignature, sizeof kSignature)) {
        return fields;
    }
    // Each chunk: 32-bit big-endian length, type, data, CRC.
    std::uint64_t position = sizeof kSignature;
    // Twelve bytes hold a chunk's length, type and CRC, so fewer left cannot start a chunk. The
    // 4096-chunk bound stops a file of endless small chunks.
    for (int i = 0; i < kMaxChunks && stream.Size() - position >= 12; ++i) {
        stream.Seek(position);
        const std::uint32_t length = stream.Read32(true);
        const std::uint32_t type = stream.Read32(true);
        if (type == FourCc("IDAT") || type == FourCc("IEND") || length > kMaxChunkLength) {
            break;
        }
        if (type == FourCc("eXIf")) {
            // The EXIF data starts 8 bytes into the chunk, after its length and type.
            AppendEmbeddedExifFields(source, {position + 8, length}, TExifIFD::eiTIFF, zone, 0, fields);
            break;
        }
        // Example: a 13-byte chunk at position 8 moves the position to 8 + 12 + 13 = 33.
        position += 12 + std::uint64_t{length};
        if (position > stream.Size()) {
            break;
        }
    }
    return fields;
}

} // namespace quivet
