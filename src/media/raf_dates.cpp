#include "media/raf_dates.h"

#include "exif/exif_info.h"
#include "media/byte_range_source.h"
#include "media/exif_date_fields.h"
#include "media/file_signature.h"

#include <cstring>

namespace quivet {

namespace {

constexpr char kSignature[16] = {'F', 'U', 'J', 'I', 'F', 'I', 'L', 'M', 'C', 'C', 'D', '-', 'R', 'A', 'W', ' '};
// The header's big-endian offset and length of the preview JPEG, after the signature, format version, camera
// ID and camera name and the directory version (as exiftool's and dcraw's readers place them).
constexpr std::uint64_t kJpegOffsetField = 0x54;

} // namespace

MediaDateFields ReadRafDates(ByteSource& source, const TimeZone& zone) {
    MediaDateFields fields;
    ExifStream stream(source);
    if (stream.Size() < kJpegOffsetField + 8 || !StartsWithSignature(stream, kSignature, sizeof kSignature)) {
        return fields;
    }
    stream.Seek(kJpegOffsetField);
    const std::uint32_t offset = stream.Read32(true);
    const std::uint32_t length = stream.Read32(true);
    ByteRangeSource jpeg(source, {{offset, length}});
    ExifStream jpegStream(jpeg);
    TExifInfo info;
    info.OnError = [](TExifInfo&, std::int32_t, bool& allowError) { allowError = false; };
    if (!info.IsExif(jpegStream)) {
        return fields;
    }
    info.SetImageFile("preview.jpg", jpegStream);
    AppendExifDateFields(info.Entrys(), zone, 0, fields);
    return fields;
}

} // namespace quivet
