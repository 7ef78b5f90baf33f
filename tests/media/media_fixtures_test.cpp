#include "media/media_dates.h"
#include "media_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace quivet::test {
namespace {

constexpr std::int64_t kTwoHoursEast = 2 * 3600;

struct FixtureCase {
    const char* file;
    // The dates in UTC+0 and in UTC+2: wall-clock EXIF dates stay, instants move with the zone.
    TExifDates utc, twoHoursEast;
};

std::vector<FixtureCase> Cases() {
    const TDateTime shot = Date(2021, 5, 1, 10, 0, 0);
    const TDateTime written = Date(2021, 6, 2, 11, 30, 0);
    const TExifDates exif = {shot, written};
    const TDateTime movie = Date(2021, 5, 1, 10, 0, 0);
    const TDateTime movieLater = Date(2021, 5, 1, 12, 0, 0);
    const TDateTime matroska = Date(2022, 3, 4, 5, 6, 7);
    const TDateTime matroskaLater = Date(2022, 3, 4, 7, 6, 7);
    return {
        {"exif-dates.tif", exif, exif},
        {"exif-dates.png", exif, exif},
        {"exif-dates.webp", exif, exif},
        {"exif-dates.avif", exif, exif},
        {"exif-dates.jxl", exif, exif},
        // 10:00 at +09:00 is 01:00 UTC; the image date has no offset tag and stays as written.
        {"exif-dates-offset.heic", {Date(2021, 5, 1, 1, 0, 0), written}, {Date(2021, 5, 1, 3, 0, 0), written}},
        {"idit-date.avi", {shot, shot}, {shot, shot}},
        {"matroska-date-utc.mkv", {matroska, matroska}, {matroskaLater, matroskaLater}},
        {"webm-date-utc.webm", {matroska, matroska}, {matroskaLater, matroskaLater}},
        {"movie-moov-at-front.mp4", {movie, movie}, {movieLater, movieLater}},
        {"movie-moov-at-end.mp4", {movie, Date(2021, 7, 1, 12, 0, 0)}, {movieLater, Date(2021, 7, 1, 14, 0, 0)}},
        // Apple's key, 19:30 at +09:00, wins over the movie header's creation time (10:00 UTC).
        {"apple-creation-date.mov", {Date(2021, 5, 1, 10, 30, 0), movie}, {Date(2021, 5, 1, 12, 30, 0), movieLater}},
        {"phone.3gp",
         {Date(2020, 1, 2, 3, 4, 5), Date(2020, 1, 2, 3, 4, 5)},
         {Date(2020, 1, 2, 5, 4, 5), Date(2020, 1, 2, 5, 4, 5)}},
    };
}

TEST(MediaFixtures, EachFixtureGivesItsDates) {
    for (const auto& c : Cases()) {
        const std::string bytes = Fixture(c.file);
        EXPECT_EQ(Show(ReadMedia(c.file, bytes)), Show(c.utc)) << c.file;
        EXPECT_EQ(Show(ReadMedia(c.file, bytes, kTwoHoursEast)), Show(c.twoHoursEast)) << c.file;
    }
}

// Every committed fixture (they also seed the fuzz targets) is listed above with what it must give.
TEST(MediaFixtures, EveryFixtureIsChecked) {
    std::set<std::string> listed;
    for (const auto& c : Cases()) {
        listed.insert(c.file);
    }
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QUIVET_FIXTURES) + "/media")) {
        EXPECT_TRUE(listed.count(entry.path().filename().string())) << entry.path();
    }
}

TEST(MediaFixtures, ExtensionsAreMatchedInAnyLetterCase) {
    EXPECT_EQ(Show(ReadMedia("CLIP.MP4", Fixture("movie-moov-at-front.mp4"))), Show(Cases()[9].utc));
    EXPECT_TRUE(HasMediaExtension("a.Heic"));
    EXPECT_FALSE(HasMediaExtension("a.jpg"));
    EXPECT_FALSE(HasMediaExtension("heic"));
}

// The extension names the format, the bytes must confirm it: otherwise no date, never a failure.
TEST(MediaFixtures, ContentOfAnotherFormatGivesNoDate) {
    const struct {
        const char* name;
        const char* fixture;
    } cases[] = {
        {"photo.heic", "exif-dates.png"},        {"photo.png", "exif-dates.webp"},
        {"clip.avi", "exif-dates.webp"},         {"photo.webp", "idit-date.avi"},
        {"photo.nef", "exif-dates-offset.heic"}, {"clip.mkv", "phone.3gp"},
        {"photo.jxl", "exif-dates.avif"},        {"photo.raf", "exif-dates.tif"},
        {"clip.mp4", "matroska-date-utc.mkv"},   {"photo.tif", "exif-dates.jxl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Show(ReadMedia(c.name, Fixture(c.fixture))), Show({})) << c.name << " holding " << c.fixture;
    }
}

// A file cut off anywhere gives either no date or the dates of the whole file, never another one, and never
// reads outside what is left.
TEST(MediaFixtures, FilesCutShortGiveTheirDatesOrNone) {
    for (const auto& c : Cases()) {
        const std::string bytes = Fixture(c.file);
        bool lostDates = false;
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const TExifDates dates = ReadMedia(c.file, bytes.substr(0, length));
            if (dates.CaptureDate == 0 && dates.ImageDate == 0) {
                lostDates = true;
                continue;
            }
            EXPECT_EQ(Show(dates), Show(c.utc)) << c.file << " cut at " << length;
        }
        EXPECT_TRUE(lostDates) << c.file;
    }
}

} // namespace
} // namespace quivet::test
