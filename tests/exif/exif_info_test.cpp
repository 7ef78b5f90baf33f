/*
 * Tests TExifInfo, which reads a photo when SetImageFileName gets a path. The read fills Entrys
 * with the main IFDs' entries in reading order and ThmEntrys with the thumbnail IFD's entries. It
 * records the APP1 position, TIFF header offset, byte order, JPEG frame size and both date texts,
 * then calls OnUpdate. A failure either raises EExifError with a code or goes to OnError, where
 * clearing allowError makes the read return quietly. IsExif probes a file for APP1 within
 * SearchBytes, and ExifErrorMessage maps codes to texts.
 */
#include "exif/exif_info.h"
#include "exif_test_support.h"

#include <gtest/gtest.h>

namespace quivet::test {
namespace {

const std::string kShot = "2021:01:15 13:45:30";
const std::string kWritten = "2021:01:16 08:00:00";

class ExifInfoTest : public PhotoTest {
protected:
    // Reads a photo with an error handler that records the code and lets the read return quietly.
    TExifInfo ReadQuietly(const std::string& bytes, std::vector<std::int32_t>& errors) {
        TExifInfo info;
        // The handler captures errors by reference, so the vector must outlive the returned info.
        // Clearing allowError is what keeps SetImageFileName from throwing.
        info.OnError = [&errors](TExifInfo&, std::int32_t code, bool& allowError) {
            errors.push_back(code);
            allowError = false;
        };
        info.SetImageFileName(Write("photo.jpg", bytes));
        return info;
    }
};

// Both byte orders must give the same positions. FCardinalPoint in both entry lists is the TIFF
// header offset that IFD offsets count from, and ByteOrder returns the header's 0x4949 or 0x4D4D
// word.
TEST_F(ExifInfoTest, ReadsPositionsOrderAndFrameSize) {
    for (const bool be : {false, true}) {
        SCOPED_TRACE(be ? "MM" : "II");
        TExifInfo info;
        int updates = 0;
        info.OnUpdate = [&updates](TExifInfo&) { ++updates; };
        info.SetImageFileName(Write("photo.jpg", CameraJpeg(BuildTiff(DatedTiff(be, kShot, kWritten)))));
        // SOI (2) + JFIF APP0 (18) puts APP1 at 20; its marker, length and "Exif\0\0" put the TIFF header at 30.
        EXPECT_EQ(info.App1Position(), 20);
        EXPECT_EQ(info.OffsetCardinalPoint(), 30);
        EXPECT_EQ(info.Entrys().FCardinalPoint, 30);
        EXPECT_EQ(info.ThmEntrys().FCardinalPoint, 30);
        EXPECT_EQ(info.ByteOrder(), be ? 0x4D4D : 0x4949);
        EXPECT_EQ(info.JpegHeight(), 480);
        EXPECT_EQ(info.JpegWidth(), 640);
        EXPECT_EQ(info.DateTimeOriginalText(), kShot);
        EXPECT_EQ(info.DateTimeText(), kWritten);
        // OnUpdate fires once for the successful read.
        EXPECT_EQ(updates, 1);
    }
}

// Frames with markers C0, C1, C2, C3, C5 and CF give the size. Segments with C4, C8 and CC, which
// lie in the same range, are passed over.
TEST_F(ExifInfoTest, FrameSizeFromTheFirstStartOfFrameMarker) {
    const std::string app1 = ExifSegment(BuildTiff(DatedTiff(false, kShot, kWritten)));
    const auto frame = [](std::uint8_t marker, std::uint16_t height, std::uint16_t width) {
        std::string segment = FrameSegment(height, width);
        // FrameSegment builds a C0 frame, and overwriting its second marker byte gives the other
        // frame types.
        segment[1] = static_cast<char>(marker);
        return segment;
    };
    const std::string table(20, '\x01');
    const struct {
        const char* name;
        std::vector<std::string> segments;
        std::int32_t height, width;
    } cases[] = {
        {"baseline", {JfifSegment(), app1, frame(0xC0, 100, 200)}, 100, 200},
        {"progressive", {app1, frame(0xC2, 101, 201)}, 101, 201},
        {"lossless, arithmetic", {app1, frame(0xCF, 102, 202)}, 102, 202},
        {"Huffman table first", {app1, Segment(0xC4, table), frame(0xC1, 103, 203)}, 103, 203},
        {"arithmetic conditioning first", {app1, Segment(0xCC, table), frame(0xC3, 104, 204)}, 104, 204},
        {"JPG extension first", {app1, Segment(0xC8, table), frame(0xC5, 105, 205)}, 105, 205},
    };
    for (const auto& c : cases) {
        TExifInfo info;
        // Jpeg() ends with a 480 x 640 frame of its own, which only counts when no earlier one does.
        info.SetImageFileName(Write("frame.jpg", Jpeg(c.segments)));
        EXPECT_EQ(info.JpegHeight(), c.height) << c.name;
        EXPECT_EQ(info.JpegWidth(), c.width) << c.name;
    }
}

// Entries of the IFD0, Exif, GPS and Interoperability IFDs follow each other in Entrys in that
// order, each tagged with its IFD. The Exif IFD reached from the thumbnail comes last under
// eiExif, while the thumbnail's own entries go to ThmEntrys.
TEST_F(ExifInfoTest, EntriesOfEveryIfdInReadingOrder) {
    TiffLayout shape = DatedTiff(true, kShot, kWritten);
    shape.ifd0.push_back(PointerTag(0x8825, IfdSlot::Gps));
    shape.exif.push_back(PointerTag(0xA005, IfdSlot::Interoperability));
    shape.gps.push_back(NumbersTag(0x0000, 1, {2, 3, 0, 0}));
    shape.interoperability.push_back(AsciiTag(0x0001, "R98"));
    shape.ifd1.push_back(NumbersTag(0x0103, 3, {6}));
    shape.ifd1.push_back(PointerTag(0x8769, IfdSlot::Ifd1Exif));
    shape.ifd1Exif.push_back(AsciiTag(0x9003, "2000:01:01 00:00:00"));
    TExifInfo info;
    info.SetImageFileName(Write("photo.jpg", CameraJpeg(BuildTiff(shape))));

    using enum TExifIFD;
    const std::vector<std::pair<std::uint16_t, TExifIFD>> expected = {
        {0x010F, eiTIFF}, {0x0132, eiTIFF}, {0x8769, eiTIFF},
        {0x8825, eiTIFF}, {0x829A, eiExif}, {0x9003, eiExif},
        {0xA005, eiExif}, {0x0000, eiGPS},  {0x0001, eiInteroperability},
        {0x9003, eiExif}};
    std::vector<std::pair<std::uint16_t, TExifIFD>> actual;
    for (std::size_t i = 0; i < info.Entrys().Count(); ++i) {
        actual.emplace_back(info.Entrys()[i].FTag, info.Entrys()[i].FIFD);
    }
    EXPECT_EQ(actual, expected);
    // ThmEntrys holds the thumbnail IFD's two entries, its Exif pointer included, marked eiTIFF.
    ASSERT_EQ(info.ThmEntrys().Count(), 2u);
    EXPECT_EQ(info.ThmEntrys()[0].FTag, 0x0103);
    EXPECT_EQ(info.ThmEntrys()[1].FIFD, eiTIFF);
    // The first match counts: the main Exif IFD's date, not the one behind the thumbnail's pointer.
    EXPECT_EQ(info.Entrys().IndexOfTag(0x9003, eiExif), 5);
    EXPECT_EQ(info.Entrys().IndexOfTag(0x9003, eiGPS), -1);
    EXPECT_EQ(info.DateTimeOriginalText(), kShot);
}

// Signed types are sign-extended, so 0xFFFFFFFE as SLONG is -2, and the bit patterns 0x3F000000
// and 0xC000000000000000 are the IEEE values 0.5 and -2.0. A value over four bytes is stored out
// of line and gets a non-zero FOffset: SSHORT is 3 × 2 = 6 bytes, while LONG is 1 × 4 = 4 and
// stays inline.
TEST_F(ExifInfoTest, ValuesOfEveryFieldTypeInBothOrders) {
    const std::uint64_t minusTwo32 = 0xFFFFFFFE;
    const std::uint64_t floatOneHalf = 0x3F000000;
    const std::uint64_t doubleMinusTwo = 0xC000000000000000;
    const struct {
        const char* name;
        TiffTag tag;
        std::vector<std::int64_t> integers;
        std::vector<double> reals;
        std::uint32_t dataCount;
        bool outOfLine;
    } cases[] = {
        {"BYTE", NumbersTag(0x1001, 1, {1, 255}), {1, 255}, {}, 2, false},
        {"SBYTE", NumbersTag(0x1002, 6, {0x80, 0x7F, 0xFF, 1, 2}), {-128, 127, -1, 1, 2}, {}, 5, true},
        {"UNDEFINED", NumbersTag(0x1003, 7, {0x30, 0x32, 0x32, 0x30}), {0x30, 0x32, 0x32, 0x30}, {}, 4, false},
        {"SHORT", NumbersTag(0x1004, 3, {0x1234, 0xFFFF}), {0x1234, 0xFFFF}, {}, 2, false},
        {"SSHORT", NumbersTag(0x1005, 8, {0xFFFE, 7, 0x8000}), {-2, 7, -32768}, {}, 3, true},
        {"LONG", NumbersTag(0x1006, 4, {0xDEADBEEF}), {0xDEADBEEF}, {}, 1, false},
        {"SLONG", NumbersTag(0x1007, 9, {minusTwo32, 5}), {-2, 5}, {}, 2, true},
        {"RATIONAL", NumbersTag(0x1008, 5, {1, 125, 28, 10}), {1, 125, 28, 10}, {}, 2, true},
        {"SRATIONAL", NumbersTag(0x1009, 10, {minusTwo32, 3}), {-2, 3}, {}, 1, true},
        {"FLOAT", NumbersTag(0x100A, 11, {floatOneHalf}), {}, {0.5}, 1, false},
        {"DOUBLE", NumbersTag(0x100B, 12, {doubleMinusTwo}), {}, {-2.0}, 1, true},
        {"SHORT with a high type byte", NumbersTag(0x100C, 0x0103, {9}), {9}, {}, 1, false},
    };
    for (const bool be : {false, true}) {
        TiffLayout shape;
        shape.bigEndian = be;
        for (const auto& c : cases) {
            shape.ifd0.push_back(c.tag);
        }
        TExifInfo info;
        info.SetImageFileName(Write("values.jpg", CameraJpeg(BuildTiff(shape))));
        ASSERT_EQ(info.Entrys().Count(), std::size(cases));
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(std::string(cases[i].name) + (be ? " MM" : " II"));
            const TEntryItem& item = info.Entrys()[i];
            // Only the low byte of the stored type selects the format, so 0x0103 reads as SHORT
            // (3).
            EXPECT_EQ(item.FFormat, cases[i].tag.type & 0xFF);
            EXPECT_EQ(item.FExifDataCount, cases[i].tag.count);
            EXPECT_EQ(item.FDataCount, cases[i].dataCount);
            // Integers holds a rational as numerator then denominator, so two RATIONALs give four
            // integers.
            EXPECT_EQ(item.FDatas.Integers, cases[i].integers);
            EXPECT_EQ(item.FDatas.Reals, cases[i].reals);
            EXPECT_EQ(item.FOffset != 0, cases[i].outOfLine);
        }
    }
}

// An ASCII value stops at its first zero byte or at its count, whichever comes first. Each byte
// becomes the code point of the same value written in UTF-8, so 0xE9 turns into C3 A9.
TEST_F(ExifInfoTest, AsciiTextsEndAtTheFirstZeroOrTheCount) {
    const auto raw = [](std::uint16_t tag, const std::string& bytes) {
        TiffTag t;
        t.tag = tag;
        t.type = 2;
        t.count = static_cast<std::uint32_t>(bytes.size());
        t.bytes = bytes;
        return t;
    };
    const struct {
        const char* name;
        TiffTag tag;
        std::string text;
    } cases[] = {
        {"inline", raw(0x2001, std::string("abc\0", 4)), "abc"},
        {"no terminating zero", raw(0x2002, "2021:01:15"), "2021:01:15"},
        {"zero inside", raw(0x2003, std::string("ab\0cdefg", 8)), "ab"},
        {"count 0", raw(0x2004, ""), ""},
        {"bytes above 0x7F as their code points", raw(0x2005, std::string("\xE9t\xE9\xFF\0", 5)),
         "\xC3\xA9t\xC3\xA9\xC3\xBF"},
    };
    TiffLayout shape;
    for (const auto& c : cases) {
        shape.ifd0.push_back(c.tag);
    }
    TExifInfo info;
    info.SetImageFileName(Write("texts.jpg", CameraJpeg(BuildTiff(shape))));
    ASSERT_EQ(info.Entrys().Count(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(info.Entrys()[i].FDatas.Text, cases[i].text) << cases[i].name;
    }
}

// A loop of pointers neither hangs the read nor raises an error. The misdirected Exif pointer
// finds no DateTimeOriginal, while DateTime in IFD0 is still read.
TEST_F(ExifInfoTest, PointersIntoEachOtherEndTheRead) {
    TiffLayout shape = DatedTiff(false, kShot, kWritten);
    shape.ifd0.back().pointsTo = IfdSlot::Ifd0; // the Exif pointer names IFD0 itself
    shape.ifd1.push_back(PointerTag(0x8769, IfdSlot::Ifd1));
    TExifInfo info;
    info.SetImageFileName(Write("loop.jpg", CameraJpeg(BuildTiff(shape))));
    // IFD0 read as itself and once more as the Exif IFD; the thumbnail IFD once, and once more as an Exif IFD.
    EXPECT_EQ(info.Entrys().Count(), 3u + 3u + 1u);
    EXPECT_EQ(info.ThmEntrys().Count(), 1u);
    EXPECT_EQ(info.DateTimeOriginalText(), "");
    EXPECT_EQ(info.DateTimeText(), kWritten);
}

// appAt(offset) places APP1 at that offset behind a DQT marker. The search tries starts from 4 to
// 4 + SearchBytes, so the default 16 reaches offset 20 but not 21, and a negative setting reads
// back as 0.
TEST_F(ExifInfoTest, IsExifLooksWhereTheSearchLooks) {
    const std::string app1 = ExifSegment(BuildTiff(DatedTiff(false, kShot, kWritten)));
    const std::string soi("\xFF\xD8", 2);
    // After a first marker that is not APPn the byte search starts at offset 4.
    const auto appAt = [&](std::size_t offset) { return soi + "\xFF\xDB" + std::string(offset - 4, '\x01') + app1; };
    const struct {
        const char* name;
        std::string bytes;
        std::int32_t searchBytes;
        bool expected;
    } cases[] = {
        {"APP1 at 4, search 0", appAt(4), 0, true},
        {"APP1 at 5, search 0", appAt(5), 0, false},
        {"APP1 at 5, search negative (0)", appAt(5), -5, false},
        {"APP1 at 20, default search", appAt(20), 16, true},
        {"APP1 at 21, default search", appAt(21), 16, false},
        {"APP1 at 21, search 17", appAt(21), 17, true},
        {"FF FF E1 at 20, default search", soi + "\xFF\xDB" + std::string(15, '\x01') + "\xFF" + app1, 16, true},
        {"FF E1 split by the end of the file", appAt(20).substr(0, 21), 16, false},
        {"APP1 at 21 in a huge search", appAt(21), 0x7FFFFFFF, true},
        {"no APP1 in a huge search", appAt(30).substr(0, 30), 0x7FFFFFFF, false},
        {"APP1 straight after the start of image", soi + app1, 16, true},
        {"PNG signature", "\x89PNG\r\n\x1A\n", 16, false},
    };
    // In the FF FF E1 case the FF at 19 is followed by another FF, so the match is found at 20. A
    // file that ends between FF and E1 gives no match, and a window of 0x7FFFFFFF still gives the
    // right answer.
    for (const auto& c : cases) {
        TExifInfo info;
        info.SetSearchBytes(c.searchBytes);
        EXPECT_EQ(info.SearchBytes(), std::max(c.searchBytes, 0));
        EXPECT_EQ(info.IsExif(Write("probe.jpg", c.bytes)), c.expected) << c.name;
    }
    TExifInfo info;
    EXPECT_EQ(info.SearchBytes(), 16);
    // A missing file is reported as not Exif, without raising.
    EXPECT_FALSE(info.IsExif(Dir() / "missing.jpg"));
}

// Each failure raises EExifError whose what() equals ExifErrorMessage of its code. With a handler
// that clears allowError, the same code is reported exactly once, nothing escapes, and the file
// name is still stored.
TEST_F(ExifInfoTest, ErrorsRaiseTheirCodeOrGoToTheHandler) {
    const std::string damaged = [] {
        TiffLayout shape = DatedTiff(false, kShot, kWritten);
        shape.ifd0.back() = LongTag(0x8769, 0x00100000);
        return CameraJpeg(BuildTiff(shape));
    }();
    const struct {
        const char* name;
        std::string bytes; // empty: no file at all
        std::int32_t code;
    } cases[] = {
        {"missing file", "", kExifErrorFileNotFound},
        {"no APP1", Jpeg({JfifSegment(), QuantisationSegment()}), kExifErrorNotExif},
        {"damaged TIFF structure", damaged, kExifErrorBadStream},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.bytes.empty() ? Dir() / "absent.jpg" : Write("error.jpg", c.bytes);
        TExifInfo raising;
        try {
            raising.SetImageFileName(path);
            ADD_FAILURE() << "no error raised";
        } catch (const EExifError& e) {
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(std::string(e.what()), ExifErrorMessage(c.code));
        }
        std::vector<std::int32_t> codes;
        TExifInfo quiet;
        quiet.OnError = [&codes](TExifInfo&, std::int32_t code, bool& allowError) {
            // allowError arrives set to true, so a handler that leaves it alone lets the error be
            // raised.
            EXPECT_TRUE(allowError);
            codes.push_back(code);
            allowError = false;
        };
        EXPECT_NO_THROW(quiet.SetImageFileName(path));
        EXPECT_EQ(codes, std::vector<std::int32_t>{c.code});
        EXPECT_EQ(quiet.ImageFileName(), path);
        // A failed read leaves nothing of what it read before the damage.
        EXPECT_EQ(quiet.Entrys().Count(), 0u);
        EXPECT_EQ(quiet.DateTimeText(), "");
    }
}

// OnError is called before the raise, and exactly once, even though the exception then escapes.
TEST_F(ExifInfoTest, HandlerThatAllowsTheErrorStillRaises) {
    TExifInfo info;
    int calls = 0;
    info.OnError = [&calls](TExifInfo&, std::int32_t, bool&) { ++calls; };
    EXPECT_THROW(info.SetImageFileName(Dir() / "absent.jpg"), EExifError);
    EXPECT_EQ(calls, 1);
}

// A stream that ends before the frame header raises EStreamReadError directly, and OnError never
// sees it.
TEST_F(ExifInfoTest, FileCutBeforeItsFrameHeaderRaisesAReadError) {
    const std::string whole = CameraJpeg(BuildTiff(DatedTiff(false, kShot, kWritten)));
    std::vector<std::int32_t> codes;
    TExifInfo info;
    info.OnError = [&codes](TExifInfo&, std::int32_t code, bool&) { codes.push_back(code); };
    EXPECT_THROW(info.SetImageFileName(Write("cut.jpg", whole.substr(0, whole.find("\xFF\xC0")))), EStreamReadError);
    EXPECT_TRUE(codes.empty());
}

// An empty name clears ImageFileName without reading, and the previous read's entries stay.
TEST_F(ExifInfoTest, EmptyNameReadsNothing) {
    TExifInfo info;
    info.SetImageFileName(Write("photo.jpg", CameraJpeg(BuildTiff(DatedTiff(false, kShot, kWritten)))));
    ASSERT_NE(info.Entrys().Count(), 0u);
    EXPECT_NO_THROW(info.SetImageFileName(""));
    EXPECT_EQ(info.ImageFileName(), "");
    EXPECT_NE(info.Entrys().Count(), 0u);
}

TEST_F(ExifInfoTest, ValuesAddingUpFarBeyondAnyApp1FailTheRead) {
    // 200 entries that all claim the same 8 000 bytes: each fits the file, together they would not fit any
    // APP1 segment many times over.
    TiffLayout shape;
    // Each entry claims 8000 UNDEFINED bytes at offset 8, so all 200 share one block: 200 × 8000 =
    // 1 600 000 bytes claimed against about 8 000 present.
    for (std::uint16_t i = 0; i < 200; ++i) {
        shape.ifd0.push_back(RawTag(static_cast<std::uint16_t>(0x3000 + i), 7, 8000, 8));
    }
    std::string tiff = BuildTiff(shape);
    tiff += std::string(8000, 'x');
    std::vector<std::int32_t> codes;
    ReadQuietly(Jpeg({ExifSegment(tiff)}), codes);
    EXPECT_EQ(codes, std::vector<std::int32_t>{kExifErrorBadStream});

    // The same entries sharing a modest value read fine.
    for (auto& tag : shape.ifd0) {
        // With count 1000 the entries claim 200 000 bytes in all and are accepted, so the limit
        // lies between the two totals.
        tag.count = 1000;
    }
    codes.clear();
    const TExifInfo info = ReadQuietly(Jpeg({ExifSegment(BuildTiff(shape) + std::string(1000, 'x'))}), codes);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(info.Entrys().Count(), 200u);
}

// Codes -1 to -9 each have their own message, while codes 0 and 1 get the same message as -9.
TEST(ExifErrorMessage, EveryCodeHasItsMessage) {
    const struct {
        std::int32_t code;
        const char* message;
    } cases[] = {
        {-1, "ファイルが見つかりません"},
        {-2, "Exif、またはDCF形式ではありません"},
        {-3, "ユーザコメントは不明な形式です"},
        {-4, "ASCII文字以外は書き込みできません"},
        {-5, "不正なストリーム"},
        {-6, "不正なインデックス"},
        {-7, "タグが見つかりません"},
        {-8, "日時は不明です"},
        {-9, "不明なエラーです"},
        {0, "不明なエラーです"},
        {1, "不明なエラーです"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExifErrorMessage(c.code), c.message) << c.code;
    }
}

} // namespace
} // namespace quivet::test
