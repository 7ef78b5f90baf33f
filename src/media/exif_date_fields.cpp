/*
 * Reads the EXIF date tags of a TIFF structure and turns each present date into a MediaDateField.
 * ReadTiffDateEntries parses with a tag list limited to the dates, their offset tags and the Exif
 * IFD pointer. AppendExifDateFields then pairs each date with its offset. AppendEmbeddedExifFields
 * wraps a single item in a ByteRangeSource, skips an optional "Exif\0\0" prefix, and runs both
 * steps on what follows.
 */
#include "media/exif_date_fields.h"

#include "exif/exif_info.h"
#include "exif/tiff_structure.h"
#include "media/media_time_rules.h"

#include <array>
#include <cstring>

namespace quivet {

namespace {

constexpr std::uint16_t kTagOffsetTime = 0x9010;
constexpr std::uint16_t kTagOffsetTimeOriginal = 0x9011;

// kTagExifPointer is in the list so that the parser can reach the Exif IFD, where DateTimeOriginal
// and both offset tags are stored.
constexpr std::array<std::uint16_t, 5> kDateTags = {kTagDateTime, kTagExifPointer, kTagDateTimeOriginal, kTagOffsetTime,
                                                    kTagOffsetTimeOriginal};

void AppendField(const std::string& dateName, const std::string& date, const std::string& offsetName,
                 const std::string& offset, MediaDateRole role, const TimeZone& zone, int group,
                 MediaDateFields& fields) {
    // A missing date adds no field, even when its offset tag is present.
    if (date.empty()) {
        return;
    }
    MediaDateField field;
    // With an offset, both the name and the raw text carry it: the name becomes "DateTime +
    // OffsetTime", and the raw text becomes the date, a blank, then the offset.
    field.name = offset.empty() ? dateName : dateName + " + " + offsetName;
    field.raw = offset.empty() ? date : date + " " + offset;
    field.local = ExifDateToLocal(date, offset, zone);
    field.role = role;
    field.group = group;
    fields.push_back(std::move(field));
}

} // namespace

TEntryItems ReadTiffDateEntries(ExifStream& stream, std::uint64_t cardinalPoint, TExifIFD firstIfd) {
    TEntryItems entries;
    // The thumbnail entries are required by ReadTiffStructure but are not used here.
    TEntryItems thumbnail;
    ReadTiffStructure(stream, cardinalPoint, entries, thumbnail, firstIfd, kDateTags);
    return entries;
}

void AppendExifDateFields(const TEntryItems& entries, const TimeZone& zone, int group, MediaDateFields& fields) {
    // The capture date is appended before the image date, so callers see that order within a
    // group.
    AppendField("DateTimeOriginal", entries.TextOf(kTagDateTimeOriginal, TExifIFD::eiExif), "OffsetTimeOriginal",
                entries.TextOf(kTagOffsetTimeOriginal, TExifIFD::eiExif), MediaDateRole::Capture, zone, group, fields);
    // DateTime is read from IFD0, while its OffsetTime is read from the Exif IFD.
    AppendField("DateTime", entries.TextOf(kTagDateTime, TExifIFD::eiTIFF), "OffsetTime",
                entries.TextOf(kTagOffsetTime, TExifIFD::eiExif), MediaDateRole::Image, zone, group, fields);
}

void AppendEmbeddedExifFields(ByteSource& whole, const ByteExtent& item, TExifIFD firstIfd, const TimeZone& zone,
                              int group, MediaDateFields& fields) {
    // A single extent makes offset 0 the item's first byte, so the TIFF offsets are read relative
    // to the item and cannot reach past it.
    ByteRangeSource source(whole, {item});
    ExifStream stream(source);
    // The APP1 identifier, which some writers keep in front of the TIFF header in PNG, WebP and HEIF items.
    static constexpr char kExifIdentifier[6] = {'E', 'x', 'i', 'f', '\0', '\0'};
    std::uint64_t header = 0;
    // An item shorter than the identifier is parsed from offset 0.
    if (stream.Size() >= sizeof kExifIdentifier) {
        char start[sizeof kExifIdentifier];
        stream.Read(start, sizeof start);
        if (std::memcmp(start, kExifIdentifier, sizeof start) == 0) {
            header = sizeof kExifIdentifier;
        }
    }
    AppendExifDateFields(ReadTiffDateEntries(stream, header, firstIfd), zone, group, fields);
}

} // namespace quivet
