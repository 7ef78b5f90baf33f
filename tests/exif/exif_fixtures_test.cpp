/*
 * Reads each committed fixture photo through the real file system and checks its capture and image
 * dates against the table in Cases. It also checks that the fixture folder holds no file missing
 * from that table, so a new fixture must be added to Cases with its expected dates.
 */
#include "exif/exif_dates.h"
#include "exif_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace quivet::test {
namespace {

// QUIVET_FIXTURES is a macro that gives the fixture root, and the trailing slash lets file names
// be appended directly.
const std::string kFixtures = std::string(QUIVET_FIXTURES) + "/exif/";

struct FixtureCase {
    const char* file;
    TDateTime capture, image;
};

// A fixture expected to give no dates lists 0 for both.
std::vector<FixtureCase> Cases() {
    const TDateTime shot = Date(2021, 1, 15, 13, 45, 30);
    const TDateTime written = Date(2021, 1, 16, 8, 0, 0);
    const TDateTime tooledShot = Date(2019, 5, 1, 10, 11, 12);
    const TDateTime tooledWritten = Date(2020, 7, 1);
    return {
        {"motorola-order.jpg", shot, written},
        {"exiftool-intel-order.jpg", tooledShot, tooledWritten},
        {"exiftool-motorola-order.jpg", tooledShot, tooledWritten},
        {"undefined-types-and-every-ifd.jpg", shot, written},
        {"exif-pointer-past-end.jpg", 0, 0},
        {"zero-date-time-original.jpg", 0, 0},
        {"long-count-wraps-32-bits.jpg", 0, 0},
        {"app1-after-dqt-outside-search-window.jpg", 0, 0},
    };
}

TEST(ExifFixtures, EachFixtureGivesItsDates) {
    for (const auto& c : Cases()) {
        const TExifDates dates = ReadExifDates(SystemFileSystem(), kFixtures + c.file);
        EXPECT_EQ(Show(dates), Show({c.capture, c.image})) << c.file;
    }
}

// Every committed fixture (they also seed the fuzzer) is listed above with what it must give.
TEST(ExifFixtures, EveryFixtureIsChecked) {
    std::set<std::string> listed;
    for (const auto& c : Cases()) {
        listed.insert(c.file);
    }
    // Only names present in the folder are compared, so a listed name with no file behind it is
    // not flagged here.
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
        EXPECT_TRUE(listed.count(entry.path().filename().string())) << entry.path();
    }
}

} // namespace
} // namespace quivet::test
