/*
 * Checks the reader against photos that the external exiftool program has tagged. Each case builds
 * a plain JPEG, has exiftool add EXIF data to it, then inspects the result through TExifInfo and
 * ReadExifDates. SetUp skips every test when exiftool cannot run, so the suite still passes on
 * machines without it.
 */
#include "exif/exif_info.h"
#include "exif_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quivet::test {
namespace {

// Photos whose EXIF data an independent writer, exiftool, added to a JPEG the test built without any.
class ExiftoolTest : public PhotoTest {
protected:
    void SetUp() override {
        // The version query only probes that the command runs; any nonzero status, including a
        // shell failure, is taken as exiftool missing.
        if (std::system("exiftool -ver >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "exiftool (libimage-exiftool-perl) is not installed";
        }
    }

    // Runs exiftool with the arguments on a fresh photo; returns its path.
    std::string Tagged(const std::string& name, const std::string& arguments) {
        const std::string path = Write(name, Jpeg({JfifSegment(), QuantisationSegment()}, 4096));
        // Only the path is single-quoted for the shell; the arguments go through as given, so
        // callers quote values that hold spaces themselves.
        const std::string command = "exiftool -q -overwrite_original " + arguments + " '" + path + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }
};

TEST_F(ExiftoolTest, DatesInBothByteOrders) {
    const TDateTime shot = Date(2021, 1, 15, 13, 45, 30);
    const TDateTime written = Date(2021, 1, 16, 8, 0, 0);
    const std::string original = "'-DateTimeOriginal=2021:01:15 13:45:30'";
    const std::string modify = "'-ModifyDate=2021:01:16 08:00:00'";
    // When only one date is present, the reader reports it for both: DateTimeOriginal alone gives
    // shot twice, and ModifyDate alone gives written twice.
    const struct {
        const char* name;
        std::string order, tags;
        TDateTime capture, image;
    } cases[] = {
        {"both dates", "II", original + " " + modify, shot, written},
        {"both dates", "MM", original + " " + modify, shot, written},
        {"shooting date only", "MM", original, shot, shot},
        {"image date only", "II", modify, written, written},
        {"no date", "MM", "-Make=Quivet", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.order);
        const std::string path = Tagged("tagged.jpg", "-ExifByteOrder=" + c.order + " " + c.tags);
        TExifInfo info;
        info.OnError = [](TExifInfo&, std::int32_t, bool& allowError) { allowError = false; };
        info.SetImageFileName(path);
        // 0x4949 and 0x4D4D are the ASCII pairs "II" and "MM" read as one 16-bit number.
        EXPECT_EQ(info.ByteOrder(), c.order == "II" ? 0x4949 : 0x4D4D);
        // 20 = SOI (2 bytes) + JFIF APP0 (2 marker + 2 length + 14 payload = 18 bytes), so
        // exiftool must insert APP1 directly after APP0.
        EXPECT_EQ(info.App1Position(), 20) << "APP1 right behind the JFIF APP0";
        EXPECT_EQ(Show(Read(path)), Show({c.capture, c.image}));
    }
}

TEST_F(ExiftoolTest, PhotoWithAThumbnailAndGpsData) {
    const std::string thumbnail = Write("thumb.jpg", Jpeg({JfifSegment(), QuantisationSegment()}, 2000));
    const std::string path =
        Tagged("full.jpg", "-ExifByteOrder=MM '-ThumbnailImage<=" + thumbnail +
                               "' '-DateTimeOriginal=2019:05:01 10:11:12' '-ModifyDate=2020:07:01 00:00:00'"
                               " -GPSLatitude=35.6 -GPSLatitudeRef=N '-Software=Quivet test' -InteropIndex=R98");
    TExifInfo info;
    info.SetImageFileName(path);
    // The thumbnail file's entries appear in ThmEntrys, while the GPS and interoperability tags
    // are looked up by tag number within their own IFD.
    EXPECT_NE(info.ThmEntrys().Count(), 0u);
    EXPECT_NE(info.Entrys().IndexOfTag(0x0002, TExifIFD::eiGPS), -1);
    EXPECT_NE(info.Entrys().IndexOfTag(0x0001, TExifIFD::eiInteroperability), -1);
    EXPECT_EQ(Show(Read(path)), Show({Date(2019, 5, 1, 10, 11, 12), Date(2020, 7, 1)}));
}

} // namespace
} // namespace quivet::test
