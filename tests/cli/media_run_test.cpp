// A whole run over folders of raw photos, HEIC photos and videos: with --media-dates each file takes the date it
// carries and every folder follows; without it the run is what it always was.
#include "cli/cli_app.h"
#include "platform/time_zone.h"
#include "summary_line.h"
#include "temp_dir.h"
#include "vocabulary/date_time.h"
#include "vocabulary/file_time_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace quivet::test {
namespace {

const FileTime kCopied = FromUnixSeconds(1262304000);  // 2010-01-01: what a copy gave every file
const FileTime kFolders = FromUnixSeconds(1420070400); // 2015-01-01

FileTime LocalWallClock(int year, int month, int day, int hour, int minute) {
    return LocalDateTimeToFileTime(EncodeDateTime({year, month, day, hour, minute, 0, 0}).value(), SystemTimeZone());
}

struct MediaTree {
    TempDir dir;
    std::string root = dir.MakeFolder("archive");

    MediaTree() {
        const std::string fixtures = std::string(QUIVET_FIXTURES) + "/media/";
        Copy(fixtures + "exif-dates.tif", "raw/DSC_0001.NEF"); // a raw photo is a TIFF structure from byte 0
        Copy(fixtures + "exif-dates-offset.heic", "phone/IMG_0001.HEIC");
        Copy(fixtures + "apple-creation-date.mov", "video/IMG_0002.MOV");
        for (const char* folder : {"raw", "phone", "video", ""}) {
            SetRealTimes(root + "/" + folder, kFolders);
        }
    }

    void Copy(const std::string& from, const std::string& to) {
        const std::string target = dir.MakeFile("archive/" + to, "");
        std::filesystem::copy_file(from, target, std::filesystem::copy_options::overwrite_existing);
        SetRealTimes(target, kCopied);
    }

    FileTime Time(const std::string& relative) const { return RealTimes(root + "/" + relative).lastWrite; }

    int Run(std::vector<std::string> args) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::RunCli(args, out, err);
        EXPECT_EQ(WithoutSummary(err.str()), "");
        return status;
    }
};

TEST(MediaRun, FilesTakeTheDatesTheyCarryAndFoldersFollow) {
    MediaTree tree;
    // The image dates: the raw photo's and the HEIC's EXIF DateTime (local wall-clock time), the film's
    // movie header modification time (UTC).
    const FileTime photo = LocalWallClock(2021, 6, 2, 11, 30);
    const FileTime film = FromUnixSeconds(1619863200); // 2021-05-01 10:00 UTC
    ASSERT_EQ(tree.Run({"--media-dates", "--output=/dev/null", tree.root}), 0);
    EXPECT_EQ(tree.Time("raw/DSC_0001.NEF"), photo);
    EXPECT_EQ(tree.Time("phone/IMG_0001.HEIC"), photo);
    EXPECT_EQ(tree.Time("video/IMG_0002.MOV"), film);
    EXPECT_EQ(tree.Time("raw"), photo);
    EXPECT_EQ(tree.Time("video"), film);
    EXPECT_EQ(tree.Time(""), photo);
}

TEST(MediaRun, WithoutTheSwitchTheRunIsAsBefore) {
    MediaTree tree;
    ASSERT_EQ(tree.Run({"--exif", "--output=/dev/null", tree.root}), 0);
    for (const char* file : {"raw/DSC_0001.NEF", "phone/IMG_0001.HEIC", "video/IMG_0002.MOV"}) {
        EXPECT_EQ(tree.Time(file), kCopied) << file;
    }
    for (const char* folder : {"raw", "phone", "video", ""}) {
        EXPECT_EQ(tree.Time(folder), kCopied) << folder;
    }
}

// The switch goes into a settings file and comes back from it: a run from the file dates the films.
TEST(MediaRun, TheSwitchIsKeptInSettingsFiles) {
    MediaTree tree;
    const std::string settings = tree.dir / "media.fl";
    ASSERT_EQ(tree.Run({"--write-settings", settings, "--media-dates", tree.root}), 0);
    EXPECT_EQ(tree.Time("video/IMG_0002.MOV"), kCopied) << "writing the settings runs nothing";
    ASSERT_EQ(tree.Run({"--settings", settings, "--output=/dev/null"}), 0);
    EXPECT_EQ(tree.Time("video/IMG_0002.MOV"), FromUnixSeconds(1619863200));
}

} // namespace
} // namespace quivet::test
