#include "media/iso_media_dates.h"

#include "media/exif_date_fields.h"
#include "media/file_signature.h"
#include "media/heif_exif_item.h"
#include "media/iso_box_walker.h"
#include "media/movie_dates.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quivet {

namespace {

constexpr int kExifGroup = 0;
constexpr int kMovieGroup = 1;

// Canon's box inside a CR3's moov that holds the CMT boxes: 85c0b687-820f-11e0-8111-f4ce462b6a48.
constexpr std::array<std::uint8_t, 16> kCanonUuid = {0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                                                     0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};

bool OpensIsoFile(ExifStream& stream) {
    // The box types a QuickTime or ISO file starts with: HEIF and MP4 with ftyp, older QuickTime movies with
    // any of the others.
    static constexpr std::array<std::uint32_t, 7> kFirstTypes = {
        FourCc("ftyp"), FourCc("moov"), FourCc("mdat"), FourCc("wide"), FourCc("free"), FourCc("skip"), FourCc("pnot")};
    if (stream.Size() < 8) {
        return false;
    }
    stream.Seek(4);
    const std::uint32_t type = stream.Read32(true);
    return std::find(kFirstTypes.begin(), kFirstTypes.end(), type) != kFirstTypes.end();
}

ByteExtent PayloadOf(const IsoBox& box) {
    return {box.payload, box.end - box.payload};
}

// CMT1 holds IFD0 and CMT2 the Exif IFD, each as a TIFF structure of its own (with its own header).
void AppendCanonFields(ByteSource& source, ExifStream& stream, const IsoBox& moov, const TimeZone& zone,
                       MediaDateFields& fields) {
    IsoBoxWalker children(stream, moov);
    while (auto box = children.Next()) {
        if (box->type != FourCc("uuid") || box->userType != kCanonUuid) {
            continue;
        }
        TEntryItems entries;
        IsoBoxWalker canon(stream, *box);
        while (auto cmt = canon.Next()) {
            const bool ifd0 = cmt->type == FourCc("CMT1");
            if (!ifd0 && cmt->type != FourCc("CMT2")) {
                continue;
            }
            ByteRangeSource item(source, {PayloadOf(*cmt)});
            ExifStream itemStream(item);
            const TEntryItems read = ReadTiffDateEntries(itemStream, 0, ifd0 ? TExifIFD::eiTIFF : TExifIFD::eiExif);
            for (std::size_t i = 0; i < read.Count(); ++i) {
                entries.Add(read[i]);
            }
        }
        AppendExifDateFields(entries, zone, kExifGroup, fields);
        return;
    }
}

// The HEIF EXIF item begins with the offset of the TIFF header from the end of that offset (ISO/IEC 23008-12,
// annex A: ExifDataBlock), usually 6 for the "Exif\0\0" in front of it.
void AppendHeifFields(ByteSource& source, ExifStream& stream, const IsoBox& meta, const TimeZone& zone,
                      MediaDateFields& fields) {
    const auto extents = FindHeifExifItem(stream, meta);
    if (!extents) {
        return;
    }
    ByteRangeSource item(source, *extents);
    ExifStream itemStream(item);
    const std::uint64_t headerOffset = itemStream.Read32(true);
    AppendExifDateFields(ReadTiffDateEntries(itemStream, 4 + headerOffset), zone, kExifGroup, fields);
}

} // namespace

MediaDateFields ReadIsoMediaDates(ByteSource& source, const TimeZone& zone) {
    MediaDateFields fields;
    ExifStream stream(source);
    if (!OpensIsoFile(stream)) {
        return fields;
    }
    IsoBoxWalker top(stream, 0, stream.Size());
    while (auto box = top.Next()) {
        if (box->type == FourCc("meta")) {
            AppendHeifFields(source, stream, *box, zone, fields);
        } else if (box->type == FourCc("moov")) {
            AppendCanonFields(source, stream, *box, zone, fields);
            AppendMovieDateFields(stream, *box, zone, kMovieGroup, fields);
            break; // a movie keeps all it says about itself in its one moov box
        }
    }
    return fields;
}

MediaDateFields ReadJpegXlDates(ByteSource& source, const TimeZone& zone) {
    // The signature box: size 12, type "JXL ", contents 0D 0A 87 0A (ISO/IEC 18181-2).
    static constexpr std::uint8_t kSignature[12] = {0, 0, 0, 12, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    MediaDateFields fields;
    ExifStream stream(source);
    if (!StartsWithSignature(stream, kSignature, sizeof kSignature)) {
        return fields;
    }
    IsoBoxWalker top(stream, 0, stream.Size());
    while (auto box = top.Next()) {
        if (box->type != FourCc("Exif") || box->end - box->payload < 4) {
            continue;
        }
        // Like HEIF's item, the box begins with the offset of the TIFF header from the end of that offset.
        ByteRangeSource item(source, {PayloadOf(*box)});
        ExifStream itemStream(item);
        const std::uint64_t headerOffset = itemStream.Read32(true);
        AppendExifDateFields(ReadTiffDateEntries(itemStream, 4 + headerOffset), zone, 0, fields);
        break;
    }
    return fields;
}

} // namespace quivet
