// Layouts the committed fixtures do not show, built in memory: raw formats, CR3, RAF, HEIF item data, box
// sizes 0 and 1, Matroska's seek head; and damaged structures of each kind.
#include "exif/jpeg_builder.h"
#include "media_test_support.h"

#include <gtest/gtest.h>

namespace quivet::test {
namespace {

// kShot and kWritten are the two date strings that DatedTiffBytes writes, read as wall-clock times
// with no offset tag.
const TDateTime kShot = Date(2021, 1, 15, 13, 45, 30);
const TDateTime kWritten = Date(2021, 1, 16, 8, 0, 0);
const TExifDates kBoth = {kShot, kWritten};

std::string DatedTiffBytes(bool bigEndian) {
    return BuildTiff(DatedTiff(bigEndian, "2021:01:15 13:45:30", "2021:01:16 08:00:00"));
}

// Overwrites the start of the TIFF header with another format's signature. Each case keeps the
// byte-order letters that match its layout: II for little-endian, MM for big-endian.
std::string WithMagic(std::string tiff, const std::string& magic) {
    tiff.replace(0, magic.size(), magic);
    return tiff;
}

// The extension picks the format, and "ORF" in upper case shows the match ignores letter case.
TEST(MediaStructures, TiffBasedRawFormats) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"intel.tif", DatedTiffBytes(false)},
        {"motorola.nef", DatedTiffBytes(true)},
        {"olympus.orf", WithMagic(DatedTiffBytes(false), "IIRO")},
        {"olympus.ORF", WithMagic(DatedTiffBytes(true), "MMOR")},
        {"panasonic.rw2", WithMagic(DatedTiffBytes(false), std::string("IIU\0", 4))},
        {"sony.arw", DatedTiffBytes(false)},
        {"adobe.dng", DatedTiffBytes(true)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Show(ReadMedia(c.name, c.bytes)), Show(kBoth)) << c.name;
    }
    // The same TIFF under a signature that is neither standard TIFF nor a listed variant gives no
    // dates.
    EXPECT_EQ(Show(ReadMedia("other.cr2", WithMagic(DatedTiffBytes(false), "IIXX"))), Show({})) << "unknown magic";
}

// A CR3 keeps IFD0 (CMT1) and the Exif IFD (CMT2) as TIFF structures of their own in Canon's uuid box.
std::string Cr3(const std::string& cmt1, const std::string& cmt2) {
    static const std::string kCanonUuid("\x85\xc0\xb6\x87\x82\x0f\x11\xe0\x81\x11\xf4\xce\x46\x2b\x6a\x48", 16);
    // After its 16 identifying bytes, the uuid box holds a CNCV box and then CMT1 and CMT2, each a
    // whole TIFF.
    const std::string canon =
        Box("uuid", kCanonUuid + Box("CNCV", "CanonCR3_001/00.09.00/00.00.00") + Box("CMT1", cmt1) + Box("CMT2", cmt2));
    // The ftyp box carries brand "crx " with minor version 1, followed by a moov holding the Canon
    // box and a token mdat.
    return Box("ftyp", "crx " + BigEndian32(1) + "crx isom") + Box("moov", canon) + Box("mdat", "raw");
}

TEST(MediaStructures, CanonCr3) {
    TiffLayout ifd0;
    ifd0.ifd0 = {AsciiTag(0x0132, "2021:01:16 08:00:00")};
    TiffLayout exif;
    // Only the Exif TIFF is made big-endian, so the two structures differ in byte order from
    // IFD0's default.
    exif.bigEndian = true;
    exif.ifd0 = {AsciiTag(0x9003, "2021:01:15 13:45:30"), AsciiTag(0x9011, "+01:00")};
    // The capture date carries its offset: 13:45:30 at +01:00 is 12:45:30 UTC.
    EXPECT_EQ(Show(ReadMedia("IMG_0001.CR3", Cr3(BuildTiff(ifd0), BuildTiff(exif)))),
              Show({Date(2021, 1, 15, 12, 45, 30), kWritten}));
    // A CMT2 that is not a TIFF spoils the whole file: even the valid image date in CMT1 is not
    // reported.
    EXPECT_EQ(Show(ReadMedia("IMG_0002.cr3", Cr3(BuildTiff(ifd0), "damaged"))), Show({}));
}

// The RAF header points at the preview JPEG, whose APP1 carries the EXIF.
std::string Raf(std::uint32_t jpegOffset, const std::string& jpeg) {
    std::string header = "FUJIFILMCCD-RAW 0201FF383501";
    header += std::string(32, '\0') + "0100" + std::string(20, '\0');
    // Pads the header to 0x54, where the preview's offset and length follow as big-endian 32-bit
    // values.
    header.resize(0x54, '\0');
    header += BigEndian32(jpegOffset) + BigEndian32(static_cast<std::uint32_t>(jpeg.size()));
    // Padding to 0x100 means an offset of 0x100 puts the JPEG directly after the header.
    header.resize(0x100, '\0');
    return header + jpeg;
}

TEST(MediaStructures, FujifilmRaf) {
    const std::string jpeg = CameraJpeg(DatedTiffBytes(true));
    EXPECT_EQ(Show(ReadMedia("DSCF0001.RAF", Raf(0x100, jpeg))), Show(kBoth));
    // 0x7FFFFFF0 points far past the end of these bytes, so no preview is read and no dates
    // result.
    EXPECT_EQ(Show(ReadMedia("DSCF0002.raf", Raf(0x7FFFFFF0, jpeg))), Show({})) << "preview beyond the file";
}

// A HEIF whose EXIF item lies in the meta box's idat (construction method 1), behind "Exif\0\0".
std::string HeifWithItemInIdat(std::uint8_t ilocVersion, std::uint8_t sizes) {
    // The leading four-byte value 6 is the length of the "Exif\0\0" identifier to skip before the
    // TIFF header.
    const std::string item = BigEndian32(6) + std::string("Exif\0\0", 6) + DatedTiffBytes(false);
    const std::string infe = FullBox("infe", 2, BigEndian16(1) + BigEndian16(0) + "Exif" + std::string(1, '\0'));
    const std::string iinf = FullBox("iinf", 0, BigEndian16(1) + infe);
    // The first byte packs two field sizes into its nibbles. 0x44 gives four-byte extent offsets
    // and lengths; 0x33 gives three, which must be refused.
    std::string iloc = std::string(1, static_cast<char>(sizes)) + std::string(1, '\0');
    iloc += BigEndian16(1) + BigEndian16(1);      // item count, item ID
    iloc += BigEndian16(ilocVersion > 0 ? 1 : 0); // construction method
    iloc += BigEndian16(0) + BigEndian16(1);      // data reference, extent count
    // One extent, at offset 0 of the idat data, covers the whole item.
    iloc += BigEndian32(0) + BigEndian32(static_cast<std::uint32_t>(item.size()));
    const std::string meta = FullBox("meta", 0,
                                     FullBox("hdlr", 0, std::string(4, '\0') + "pict" + std::string(13, '\0')) + iinf +
                                         FullBox("iloc", ilocVersion, iloc) + Box("idat", item));
    return Box("ftyp", "heic" + BigEndian32(0) + "mif1heic") + meta;
}

TEST(MediaStructures, HeifItemInItemData) {
    EXPECT_EQ(Show(ReadMedia("photo.heif", HeifWithItemInIdat(1, 0x44))), Show(kBoth));
    EXPECT_EQ(Show(ReadMedia("photo.hif", HeifWithItemInIdat(1, 0x33))), Show({})) << "field size 3 is not allowed";
}

std::string MovieHeader(std::uint8_t version, std::uint64_t created, std::uint64_t modified) {
    // Version 1 stores both times as 64-bit values and version 0 as 32-bit ones. kCreated and
    // kModified both fit in 32 bits, so either version gives the same dates.
    const std::string times = version == 1 ? BigEndian64(created) + BigEndian64(modified)
                                           : BigEndian32(static_cast<std::uint32_t>(created)) +
                                                 BigEndian32(static_cast<std::uint32_t>(modified));
    return FullBox("mvhd", version, times + std::string(80, '\0'));
}

// 2021-05-01 10:00:00 and 2021-07-01 12:00:00 UTC in seconds since 1904.
constexpr std::uint64_t kCreated = 3702708000;
// The two values differ by 5277600 seconds, which is 61 days and 2 hours, from 2021-05-01 10:00 to
// 2021-07-01 12:00.
constexpr std::uint64_t kModified = 3707985600;

TEST(MediaStructures, MovieBoxSizes) {
    const TExifDates movie = {Date(2021, 5, 1, 10), Date(2021, 7, 1, 12)};
    const std::string ftyp = Box("ftyp", "isom" + BigEndian32(0) + "isom");
    const std::string moov = Box("moov", MovieHeader(1, kCreated, kModified));
    // mdat with a 64-bit size (size field 1), then moov.
    const std::string largeMdat = BigEndian32(1) + "mdat" + BigEndian64(16 + 5) + "video";
    // largeMdat's 64-bit size of 21 is its 16 header bytes (size, type, large size) plus five data
    // bytes. The failing cases use sizes 8 and 7, each below its 16- or 8-byte header, a moov
    // claiming 4096 bytes where far fewer remain, and child boxes of moov cut short.
    const struct {
        const char* what;
        std::string bytes;
        TExifDates dates;
    } cases[] = {
        {"64-bit mdat size before moov", ftyp + largeMdat + moov, movie},
        {"version 0 header", ftyp + Box("moov", MovieHeader(0, kCreated, kModified)), movie},
        {"moov of size 0 reaching to the end", ftyp + BigEndian32(0) + moov.substr(4), movie},
        {"only the creation time plays both",
         ftyp + Box("moov", MovieHeader(0, kCreated, 0)),
         {movie.CaptureDate, movie.CaptureDate}},
        {"no times", ftyp + Box("moov", MovieHeader(0, 0, 0)), {}},
        {"moov beyond the end of the file", ftyp + BigEndian32(4096) + moov.substr(4), {}},
        {"64-bit size below its header", ftyp + BigEndian32(1) + "mdat" + BigEndian64(8) + moov, {}},
        {"size below the header", ftyp + BigEndian32(7) + "mdat" + moov, {}},
        {"mvhd of size 0 inside moov, cut short",
         ftyp + Box("moov", BigEndian32(0) + "mvhd" + std::string(4, '\0')),
         {}},
        {"size-1 box inside moov without room for its 64-bit size",
         ftyp + Box("moov", BigEndian32(1) + "mvhd" + BigEndian32(0)),
         {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Show(ReadMedia("clip.mp4", c.bytes)), Show(c.dates)) << c.what;
    }
}

// A TIFF whose Exif IFD pointer leads back to IFD0 is read once each way and ends.
TEST(MediaStructures, LoopedIfdOffsets) {
    TiffLayout layout;
    // The Exif IFD pointer gives offset 8, which is IFD0 itself. The only date found is the image
    // date, which also stands in for the capture date.
    layout.ifd0 = {AsciiTag(0x0132, "2021:01:16 08:00:00"), LongTag(0x8769, 8)};
    EXPECT_EQ(Show(ReadMedia("loop.dng", BuildTiff(layout))), Show({kWritten, kWritten}));
    // The next-IFD offset sits at 8 + 2 + 2 * 12 = 34: after the 8-byte header, IFD0's 2-byte
    // entry count and its two 12-byte entries. It is overwritten with 8 in little-endian order.
    std::string selfLinked = BuildTiff(layout);
    // IFD0's next-IFD offset pointed at IFD0 itself.
    selfLinked.replace(8 + 2 + 2 * 12, 4, std::string("\x08\0\0\0", 4));
    EXPECT_EQ(Show(ReadMedia("loop.nef", selfLinked)), Show({kWritten, kWritten}));
}

std::string Element(const std::string& id, const std::string& data) {
    // The size is a single byte with its top bit set, EBML's one-byte size form, so data must stay
    // under 127 bytes.
    return id + std::string(1, static_cast<char>(0x80 | data.size())) + data;
}

// A Matroska file whose information comes after a cluster of unknown size: the seek head says where it is.
TEST(MediaStructures, MatroskaInformationFoundThroughTheSeekHead) {
    const std::string kInfoId = "\x15\x49\xA9\x66";
    // An eight-byte size with all value bits set marks an element of unknown size.
    const std::string kUnknownSize("\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
    const std::string header = Element("\x1A\x45\xDF\xA3", Element("\x42\x82", "matroska"));
    // The value is 86400 × 10^9, one day in nanoseconds. The expected 2001-01-02 places it one day
    // after the start of 2001.
    const std::string info = Element(kInfoId, Element("\x44\x61", BigEndian64(86400ull * 1000000000ull)));
    const auto seekHead = [&](std::size_t infoPosition) {
        // The position is a single byte, so it must be below 256, and the seek head's length does
        // not depend on its value.
        const std::string seek =
            Element("\x4D\xBB", Element("\x53\xAB", kInfoId) +
                                    Element("\x53\xAC", std::string(1, static_cast<char>(infoPosition))));
        return Element("\x11\x4D\x9B\x74", seek);
    };
    const std::string cluster = "\x1F\x43\xB6\x75" + kUnknownSize + Element("\xA3", "frame");
    // Positions count from the segment's data.
    const std::size_t infoPosition = seekHead(0).size() + cluster.size();
    const std::string segment = "\x18\x53\x80\x67" + kUnknownSize + seekHead(infoPosition) + cluster + info;
    EXPECT_EQ(Show(ReadMedia("film.mkv", header + segment)), Show({Date(2001, 1, 2), Date(2001, 1, 2)}));
    const std::string withoutSeekHead = "\x18\x53\x80\x67" + kUnknownSize + cluster + info;
    // Without the seek head, the cluster of unknown size hides the info that follows it, and no
    // dates are found.
    EXPECT_EQ(Show(ReadMedia("film.webm", header + withoutSeekHead)), Show({})) << "no seek head";
    const std::string pointingAtCluster =
        "\x18\x53\x80\x67" + kUnknownSize + seekHead(seekHead(0).size()) + cluster + info;
    EXPECT_EQ(Show(ReadMedia("film.mkv", header + pointingAtCluster)), Show({})) << "seek head pointing elsewhere";
    EXPECT_EQ(Show(ReadMedia("film.mkv", Element("\x1A\x45\xDF\xA3", Element("\x42\x82", "other")) + segment)),
              Show({}))
        << "another document type";
}

TEST(MediaStructures, WebpExifWithAndWithoutIdentifier) {
    const std::string tiff = DatedTiffBytes(false);
    // The EXIF chunk is read both as a bare TIFF and behind the six-byte "Exif\0\0" identifier.
    for (const std::string& exif : {tiff, std::string("Exif\0\0", 6) + tiff}) {
        const std::string chunks =
            "WEBP" + Chunk("VP8X", std::string(10, '\0')) + Chunk("VP8 ", "x") + Chunk("EXIF", exif);
        // The RIFF size is little-endian and counts everything after it, starting with "WEBP".
        EXPECT_EQ(
            Show(ReadMedia("p.webp", "RIFF" + LittleEndian32(static_cast<std::uint32_t>(chunks.size())) + chunks)),
            Show(kBoth));
    }
}

TEST(MediaStructures, AviDateAtTheTopAndInsideTheHeaderList) {
    // The IDIT text, with its newline and trailing NUL, is 26 bytes long. It matches kShot and
    // serves as both dates.
    const std::string idit = Chunk("IDIT", std::string("Fri Jan 15 13:45:30 2021\n\0", 26));
    const std::string hdrl = Chunk("LIST", "hdrl" + Chunk("avih", std::string(56, '\0')) + idit);
    const std::string movi = Chunk("LIST", "movi" + Chunk("00dc", "frame"));
    // The IDIT chunk is tried inside the hdrl list and also at the top level after an empty hdrl
    // list.
    for (const std::string& body : {hdrl + movi, Chunk("LIST", "hdrl") + idit + movi}) {
        const std::string form = "AVI " + body;
        EXPECT_EQ(Show(ReadMedia("c.avi", "RIFF" + LittleEndian32(static_cast<std::uint32_t>(form.size())) + form)),
                  Show({kShot, kShot}));
    }
}

} // namespace
} // namespace quivet::test
