/*
 * Tests reading capture and image dates from photo files that the shared test support builds from
 * TIFF layouts wrapped in JPEG segments. The tests cover which tags and directories count, damaged
 * offsets and sizes, how the APP1 segment is found, which file names are read, and how little of a
 * large file is read. In every case a pair of zero dates means nothing was taken from the file.
 */
#include "counting_file_system.h"
#include "exif/exif_dates.h"
#include "exif_test_support.h"

#include <gtest/gtest.h>

namespace quivet::test {
namespace {

// These parse to the shot date 2021-01-15 13:45:30 and the written date 2021-01-16 08:00:00 that
// the tests expect.
const std::string kShot = "2021:01:15 13:45:30";
const std::string kWritten = "2021:01:16 08:00:00";

// Runs each test once little-endian (false, named Intel) and once big-endian (true, named
// Motorola), so every offset and count is read in both byte orders.
class ByteOrderTest : public PhotoTest, public ::testing::WithParamInterface<bool> {
protected:
    bool BigEndian() const { return GetParam(); }
};

// DateTimeOriginal goes to the Exif IFD and DateTime to IFD0. As with the text pairs, a missing
// tag borrows the other's date, and an all-zero or blank text clears both dates.
TEST_P(ByteOrderTest, DatesFromEitherTagAndTheirAbsence) {
    const TDateTime shot = Date(2021, 1, 15, 13, 45, 30);
    const TDateTime written = Date(2021, 1, 16, 8, 0, 0);
    const struct {
        const char* name;
        std::string original, modified;
        TDateTime capture, image;
    } cases[] = {
        {"both tags", kShot, kWritten, shot, written},
        {"no DateTimeOriginal", "", kWritten, written, written},
        {"no DateTime", kShot, "", shot, shot},
        {"neither", "", "", 0, 0},
        {"all-zero DateTimeOriginal", "0000:00:00 00:00:00", kWritten, 0, 0},
        {"blank DateTime", kShot, "    :  :     :  :  ", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TExifDates dates = ReadBytes(CameraJpeg(BuildTiff(DatedTiff(BigEndian(), c.original, c.modified))));
        EXPECT_EQ(Show(dates), Show({c.capture, c.image}));
    }
}

TEST_P(ByteOrderTest, UndefinedFieldTypesAreSkippedWithoutDisturbingTheNextEntries) {
    TiffLayout shape = DatedTiff(BigEndian(), kShot, "");
    // Type 0 and type 13 entries for DateTime itself: were they kept, the real DateTime behind them would be hidden;
    // were their sizes guessed, the entries behind them would be misread.
    shape.ifd0.insert(shape.ifd0.begin(), RawTag(0x0132, 0, 20, 0xFFFFFFFF));
    shape.ifd0.insert(shape.ifd0.begin() + 1, RawTag(0x0132, 13, 0x7FFFFFFF, 0xFFFFFFFF));
    shape.ifd0.insert(shape.ifd0.begin() + 2, AsciiTag(0x0132, kWritten));
    const TExifDates dates = ReadBytes(CameraJpeg(BuildTiff(shape)));
    EXPECT_EQ(Show(dates), Show({Date(2021, 1, 15, 13, 45, 30), Date(2021, 1, 16, 8, 0, 0)}));
}

// DateTimeOriginal placed in IFD0 or the GPS IFD, or stored as UNDEFINED, is ignored, and so is an
// Exif pointer of SHORT type. Each case therefore falls back to DateTime for both dates.
TEST_P(ByteOrderTest, DateTagsCountOnlyInTheirOwnIfdAndAsAscii) {
    const struct {
        const char* name;
        TiffLayout shape;
    } cases[] = {
        {"DateTimeOriginal in IFD0",
         [&] {
             TiffLayout s = DatedTiff(BigEndian(), "", kWritten);
             s.ifd0.push_back(AsciiTag(0x9003, kShot));
             return s;
         }()},
        {"DateTimeOriginal in the GPS IFD",
         [&] {
             TiffLayout s = DatedTiff(BigEndian(), "", kWritten);
             s.ifd0.push_back(PointerTag(0x8825, IfdSlot::Gps));
             s.gps.push_back(AsciiTag(0x9003, kShot));
             return s;
         }()},
        {"DateTimeOriginal stored as UNDEFINED",
         [&] {
             TiffLayout s = DatedTiff(BigEndian(), "", kWritten);
             TiffTag t = AsciiTag(0x9003, kShot);
             t.type = 7;
             s.exif.push_back(t);
             return s;
         }()},
        {"Exif pointer stored as SHORT",
         [&] {
             TiffLayout s = DatedTiff(BigEndian(), kShot, kWritten);
             // The last IFD0 entry of DatedTiff is the Exif pointer, and retyping it as one SHORT
             // leaves the Exif IFD unreachable.
             s.ifd0.back().type = 3;
             s.ifd0.back().count = 1;
             return s;
         }()},
    };
    const TDateTime written = Date(2021, 1, 16, 8, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(ReadBytes(CameraJpeg(BuildTiff(c.shape)))), Show({written, written}));
    }
}

// With IFD0 holding only DateTime, the Exif IFD named by the thumbnail IFD's pointer still yields
// DateTimeOriginal.
TEST_P(ByteOrderTest, ExifIfdReachedThroughTheThumbnailIfd) {
    TiffLayout shape = DatedTiff(BigEndian(), "", kWritten);
    shape.ifd0.pop_back(); // no Exif pointer in IFD0
    shape.exif.clear();
    shape.ifd1.push_back(NumbersTag(0x0103, 3, {6}));
    shape.ifd1.push_back(PointerTag(0x8769, IfdSlot::Ifd1Exif));
    shape.ifd1Exif.push_back(AsciiTag(0x9003, kShot));
    EXPECT_EQ(Show(ReadBytes(CameraJpeg(BuildTiff(shape)))),
              Show({Date(2021, 1, 15, 13, 45, 30), Date(2021, 1, 16, 8, 0, 0)}));
}

// Each case puts one offset or size beyond the data, and any such fault discards both dates, not
// just the broken entry.
TEST_P(ByteOrderTest, DamagedStructuresGiveNoDates) {
    const bool be = BigEndian();
    const auto dated = [be] { return DatedTiff(be, kShot, kWritten); };
    const struct {
        const char* name;
        TiffLayout shape;
    } cases[] = {
        {"Exif pointer past the end",
         [&] {
             TiffLayout s = dated();
             s.ifd0.back() = LongTag(0x8769, 0x00100000);
             return s;
         }()},
        {"Exif pointer at the top of the 32-bit range",
         [&] {
             TiffLayout s = dated();
             // An offset of 0xFFFFFFFF must fail even though adding a single byte to it wraps past
             // 32 bits.
             s.ifd0.back() = LongTag(0x8769, 0xFFFFFFFF);
             return s;
         }()},
        {"GPS pointer past the end",
         [&] {
             TiffLayout s = dated();
             s.ifd0.push_back(LongTag(0x8825, 0x7FFFFFF0));
             return s;
         }()},
        {"ASCII count past the end",
         [&] {
             TiffLayout s = dated();
             s.ifd0.insert(s.ifd0.begin(), RawTag(0x010E, 2, 0xFFFFFFFF, 8));
             return s;
         }()},
        {"LONG count whose size wraps 32 bits to 4",
         [&] {
             TiffLayout s = dated();
             // 0x40000001 LONGs of four bytes each make 0x100000004 bytes, which is 4 in 32 bits
             // and would look like an inline value.
             s.ifd0.insert(s.ifd0.begin(), RawTag(0x0111, 4, 0x40000001, 0x01020304));
             return s;
         }()},
        {"RATIONAL count whose size wraps 32 bits to 0",
         [&] {
             TiffLayout s = dated();
             // 0x20000000 RATIONALs of eight bytes each make 0x100000000 bytes, which is 0 in 32
             // bits.
             s.exif.insert(s.exif.begin(), RawTag(0x829D, 5, 0x20000000, 0));
             return s;
         }()},
        {"value offset past the end",
         [&] {
             TiffLayout s = dated();
             s.exif.insert(s.exif.begin(), RawTag(0x927C, 7, 100, 0xFFFFFF00));
             return s;
         }()},
        {"thumbnail IFD past the end",
         [&] {
             TiffLayout s = dated();
             s.ifd1.push_back(NumbersTag(0x0103, 3, {6}));
             // The thumbnail IFD's Exif pointer at 0x40000000 is past the end, so even the dates
             // already found in the main IFDs are dropped.
             s.ifd1.push_back(LongTag(0x8769, 0x40000000));
             return s;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(ReadBytes(CameraJpeg(BuildTiff(c.shape)))), Show({0, 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(BothOrders, ByteOrderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Motorola" : "Intel"; });

// Tiff() is a little-endian TIFF with both date tags, and Expected() is the pair of dates it
// holds.
class ExifDatesTest : public PhotoTest {
protected:
    static std::string Tiff() { return BuildTiff(DatedTiff(false, kShot, kWritten)); }
    static TExifDates Expected() { return {Date(2021, 1, 15, 13, 45, 30), Date(2021, 1, 16, 8, 0, 0)}; }
};

// The extensions jpg, jpeg, jpe, tif and tiff match in any letter case, but only after the last
// dot. So "i.jpg.bak" and "j.jpgx" are skipped, and a bare "jpg" has no extension.
TEST_F(ExifDatesTest, OnlyPhotoExtensionsAreReadInAnyLetterCase) {
    const struct {
        const char* name;
        bool read;
    } cases[] = {
        {"a.jpg", true},  {"b.JPG", true},  {"c.Jpeg", true},     {"d.jpe", true},   {"e.JPE", true}, {"f.tif", true},
        {"g.TIFF", true}, {"h.png", false}, {"i.jpg.bak", false}, {"j.jpgx", false}, {"jpg", false},  {"k.txt", false},
    };
    for (const auto& c : cases) {
        const TExifDates dates = ReadBytes(CameraJpeg(Tiff()), c.name);
        EXPECT_EQ(Show(dates), Show(c.read ? Expected() : TExifDates{})) << c.name;
    }
}

TEST_F(ExifDatesTest, TiffFileGivesNoDates) {
    // A real TIFF carries DateTime, but it does not begin with a JPEG start of image.
    EXPECT_EQ(Show(ReadBytes(Tiff(), "scan.tif")), Show({0, 0}));
}

// The segment walk steps over APP0, APP2 and DQT segments to reach APP1. In the non-marker case
// APP1 sits at 2 + 18 + 2 = 22, past the window, so it is missed. A missing start of image, an
// APP0 length running past the end, an empty file and a lone start of image all give nothing.
TEST_F(ExifDatesTest, App1FoundByTheSegmentWalkOrTheByteSearchWindow) {
    const std::string app1 = ExifSegment(Tiff());
    const std::string soi("\xFF\xD8", 2);
    // After a first segment that is not APPn, bytes 4 to 20 are searched: a DQT of payload p puts APP1 at 6 + p.
    const auto afterDqt = [&](std::size_t payload) {
        return soi + Segment(0xDB, std::string(payload, '\x01')) + app1 + FrameSegment(1, 1);
    };
    const struct {
        const char* name;
        std::string bytes;
        bool found;
    } cases[] = {
        {"APP1 first", Jpeg({app1}), true},
        {"APP0 then APP1", Jpeg({JfifSegment(), app1}), true},
        {"APP0, APP2 then APP1", Jpeg({JfifSegment(), Segment(0xE2, std::string(3000, 'i')), app1}), true},
        {"APP0, DQT then APP1", Jpeg({JfifSegment(), QuantisationSegment(), app1}), true},
        {"APP0 then a word that is no marker", Jpeg({JfifSegment(), std::string("\x00\x00", 2), app1}), false},
        {"DQT first, APP1 at offset 20", afterDqt(14), true},
        {"DQT first, APP1 at offset 21", afterDqt(15), false},
        {"no start of image", std::string("\x00\x00", 2) + app1 + FrameSegment(1, 1), false},
        {"APP0 whose length runs past the end", soi + std::string("\xFF\xE0\xFF\xF0", 4) + app1, false},
        {"empty file", "", false},
        {"start of image only", soi, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(ReadBytes(c.bytes)), Show(c.found ? Expected() : TExifDates{}));
    }
}

TEST_F(ExifDatesTest, FilesCutShortGiveNoDates) {
    const std::string whole = CameraJpeg(Tiff());
    const std::size_t app1 = whole.find("\xFF\xE1");
    const std::size_t frame = whole.find("\xFF\xC0");
    // Cut inside the TIFF structure, and cut after the EXIF data but before the frame header.
    for (const std::size_t length : {app1 + 12, app1 + 40, frame}) {
        EXPECT_EQ(Show(ReadBytes(whole.substr(0, length))), Show({0, 0})) << length;
    }
    // Keeping 10 bytes of the frame header is enough to give both dates.
    EXPECT_EQ(Show(ReadBytes(whole.substr(0, frame + 10))), Show(Expected()));
}

// A folder named like a photo and a missing path both give zero dates rather than an error.
TEST_F(ExifDatesTest, MissingFilesAndFoldersGiveNoDates) {
    Dir().MakeFolder("folder.jpg");
    EXPECT_EQ(Show(Read(Dir() / "folder.jpg")), Show({0, 0}));
    EXPECT_EQ(Show(Read(Dir() / "missing.jpg")), Show({0, 0}));
}

// Beyond a 20 000-byte maker note and a 30 000-byte APP2, the 4 MiB of image data must stay
// unread: at most two reads and 128 KiB in all.
TEST_F(ExifDatesTest, LargePhotoIsReadWithAFewReadsOfItsHeader) {
    TiffLayout shape = DatedTiff(false, kShot, kWritten);
    // A maker note and a colour profile segment as cameras write them, then 4 MB of image data.
    shape.exif.push_back(NumbersTag(0x927C, 7, std::vector<std::uint64_t>(20000, 0x5A)));
    const std::string photo = Write("big.jpg", Jpeg({JfifSegment(), ExifSegment(BuildTiff(shape)),
                                                     Segment(0xE2, std::string(30000, 'c')), QuantisationSegment()},
                                                    4 * 1024 * 1024));
    CountingFileSystem fs;
    EXPECT_EQ(Show(ReadExifDates(fs, photo)), Show(Expected()));
    EXPECT_LE(fs.reads, 2u);
    EXPECT_LE(fs.bytes, 128u * 1024);
}

} // namespace
} // namespace quivet::test
