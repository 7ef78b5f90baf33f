/*
 * Runs the command line with --inspect over files built in a temporary folder or taken from the
 * media fixtures, and compares the whole standard output. Each path gets a "file" line, then
 * tab-separated lines for the dates it carries, and ends with its name-date line. Status 0 means
 * every path was read. A missing path, a folder, a FIFO or a device gives status 2 and a message
 * on standard error instead.
 */
#include "archive/archive_builder.h"
#include "cli/cli_app.h"
#include "exif/jpeg_builder.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

#include <sys/stat.h>

namespace quivet::test {
namespace {

// Packs a date into the high half of a ZIP entry's DOS date-time and leaves the time half zero:
// the years since 1980 start at bit 9, the month at bit 5, and the day sits in the low bits. For
// example, Dos(2019, 5, 1) is (39 * 512 + 5 * 32 + 1) << 16, which is 20129 << 16. The month is
// not checked, so Dos(2020, 13, 1) packs a date that cannot exist.
std::uint32_t Dos(int y, int mo, int d) {
    return static_cast<std::uint32_t>((y - 1980) * 512 + mo * 32 + d) << 16;
}

TEST(Inspect, PrintsTheDatesEachFileCarries) {
    TempDir dir;
    const std::string photo =
        dir.MakeFile("20200102_030405.jpg", CameraJpeg(BuildTiff(DatedTiff(true, "2021:05:01 10:00:00", ""))));
    // The second entry's month of 13 is no date, so its row prints an empty date column, while the
    // other two entries print theirs.
    const std::string zip = dir.MakeFile("a.zip", BuildZip({{"\x8E\xCA\x90\x5E.txt", "a", Dos(2019, 5, 1)},
                                                            {"b", "b", Dos(2020, 13, 1)},
                                                            {"c", "c", Dos(2022, 1, 1)}}));
    const std::string plain = dir.MakeFile("notes.txt", "n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(cli::RunCli({"--inspect", photo, zip, plain}, out, err), 0) << err.str();
    // The JPEG prints its EXIF pair and the date its name gives. The ZIP prints one row per entry
    // by index, then an archive pair, and an empty name-date because "a.zip" holds none. The text
    // file prints only the empty name-date.
    EXPECT_EQ(out.str(), "file\t" + photo +
                             "\n"
                             "exif\t2021/05/01 10:00:00\t2021/05/01 10:00:00\n"
                             "name-date\t2020/01/02 03:04:05\n"
                             "file\t" +
                             zip +
                             "\n"
                             "entry\t0\t写真.txt\t2019/05/01 00:00:00\t\n"
                             "entry\t1\tb\t\t\n"
                             "entry\t2\tc\t2022/01/01 00:00:00\t\n"
                             "archive\t2019/05/01 00:00:00\t2019/05/01 00:00:00\n"
                             "name-date\t\n"
                             "file\t" +
                             plain + "\nname-date\t\n");

    EXPECT_EQ(cli::RunCli({"--inspect", dir / "missing.jpg"}, out, err), 2);
    EXPECT_NE(err.str().find("missing.jpg"), std::string::npos);
}

// One line per date field of a photo or film beyond JPEG, then the pair the photo step would take (under TZ=UTC).
TEST(Inspect, PrintsEachMediaDateField) {
    const std::string media = std::string(QUIVET_FIXTURES) + "/media/";
    const std::string heic = media + "exif-dates-offset.heic";
    const std::string mov = media + "apple-creation-date.mov";
    const std::string tif = media + "exif-dates.tif";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(cli::RunCli({"--inspect", heic, mov, tif}, out, err), 0) << err.str();
    // Under UTC, the +09:00 offset moves 10:00 back to 01:00, and the film's 19:30+0900 becomes
    // 10:30. The value 3702708000 s from the movie header's 1904 epoch, less 2082844800 s to 1970,
    // is Unix time 1619863200, which is 10:00 UTC. The TIFF's exif line is empty while its media
    // fields carry both dates.
    EXPECT_EQ(out.str(), "file\t" + heic +
                             "\n"
                             "media-field\tDateTimeOriginal + OffsetTimeOriginal\t2021:05:01 10:00:00 +09:00\t"
                             "2021/05/01 01:00:00\n"
                             "media-field\tDateTime\t2021:06:02 11:30:00\t2021/06/02 11:30:00\n"
                             "media\t2021/05/01 01:00:00\t2021/06/02 11:30:00\n"
                             "name-date\t\n"
                             "file\t" +
                             mov +
                             "\n"
                             "media-field\tcom.apple.quicktime.creationdate\t2021-05-01T19:30:00+0900\t"
                             "2021/05/01 10:30:00\n"
                             "media-field\tmvhd creation_time\t3702708000\t2021/05/01 10:00:00\n"
                             "media-field\tmvhd modification_time\t3702708000\t2021/05/01 10:00:00\n"
                             "media\t2021/05/01 10:30:00\t2021/05/01 10:00:00\n"
                             "name-date\t\n"
                             "file\t" +
                             tif +
                             "\n"
                             "exif\t\t\n"
                             "media-field\tDateTimeOriginal\t2021:05:01 10:00:00\t2021/05/01 10:00:00\n"
                             "media-field\tDateTime\t2021:06:02 11:30:00\t2021/06/02 11:30:00\n"
                             "media\t2021/05/01 10:00:00\t2021/06/02 11:30:00\n"
                             "name-date\t\n");
}

// Never opened: a FIFO would make the inspection wait for a writer for ever.
TEST(Inspect, FolderFifoAndDeviceAreNotRegularFiles) {
    TempDir dir;
    const std::string fifo = dir / "pipe.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir.MakeFolder("folder.zip"), fifo, std::string("/dev/null")}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(cli::RunCli({"--inspect", path}, out, err), 2);
        EXPECT_EQ(err.str(), "quivet-cli: " + path + ": not a regular file\n");
        EXPECT_EQ(out.str(), "");
    }
}

} // namespace
} // namespace quivet::test
