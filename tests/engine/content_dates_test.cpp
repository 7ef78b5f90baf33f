/*
 * Checks how the engine dates files from their contents: EXIF dates inside JPEG photos, with a
 * seconds threshold before a photo is stamped, then the name date as the next source, and entry
 * dates inside ZIP archives. Each test builds an EngineOnMemory, sets the last-write and creation
 * modes and the option flags, fills the memory tree, runs GetSubFolder on the folder and reads
 * back the stored times and the reports.
 */
#include "archive/archive_builder.h"
#include "engine_fixture.h"
#include "exif/jpeg_builder.h"

#include <gtest/gtest.h>

namespace quivet::test {
namespace {

const TDateTime Shot = Date(2021, 5, 1, 10, 0, 0);   // DateTimeOriginal
const TDateTime Edited = Date(2021, 5, 2, 11, 0, 0); // DateTime
const TDateTime Old = Date(2010, 1, 1);

std::string Photo(const std::string& original, const std::string& modified) {
    // The TIFF holding the two dates is wrapped in a camera JPEG, since EXIF dates are found only
    // in JPEG segments, as the TIFF case below expects.
    return CameraJpeg(BuildTiff(DatedTiff(false, original, modified)));
}

// A DOS date-time value.
std::uint32_t Dos(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // The date sits in the high 16 bits as years since 1980 times 512, plus month times 32, plus
    // day, and the time in the low 16 bits in two-second steps; Dos(2019, 5, 1) packs 39 * 512 + 5
    // * 32 + 1 = 20129 above a zero time.
    return (static_cast<std::uint32_t>((y - 1980) * 512 + mo * 32 + d) << 16) |
           static_cast<std::uint32_t>(h * 2048 + mi * 32 + s / 2);
}

// The cases pin the rule that the gap in milliseconds is divided by 999 and truncated, and the
// photo is stamped only when that count exceeds StampExifSeconds: 2997 / 999 = 3 > 2 stamps, 2996
// and 2000 both give 2 and do not, and a zero gap still exceeds -1.
TEST(PhotoDates, ThresholdDividesByNineHundredNinetyNine) {
    struct Case {
        const char* name;
        int offsetMs;
        std::int32_t seconds;
        bool stamped;
    } cases[] = {
        {"2 s away, threshold 2", 2000, 2, false},
        {"2997 ms away counts as 3 s", 2997, 2, true},
        {"2996 ms away counts as 2 s", 2996, 2, false},
        {"equal, negative threshold", 0, -1, true},
    };
    for (const Case& c : cases) {
        EngineOnMemory e;
        e.SetModes(-1, 0); // last-write follows the shooting date
        e.engine.QuivetOption.StampExifFile = true;
        e.engine.QuivetOption.StampExifSeconds = c.seconds;
        e.fs.AddFolder("/r", At(Old));
        // TDateTime counts days, so the gap in milliseconds is divided by the 86 400 000
        // milliseconds of a day.
        const TDateTime fileTime = Shot + c.offsetMs / 86400000.0;
        e.fs.AddFile("/r/p.JPG", At(fileTime), Photo("2021:05:01 10:00:00", "2021:05:02 11:00:00"));
        e.engine.GetSubFolder("/r");
        EXPECT_EQ(e.ReportFor("/r/p.JPG") != nullptr, c.stamped) << c.name;
        EXPECT_EQ(Local(e.fs.At("/r/p.JPG").times.lastWrite), c.stamped ? Shot : Local(Ft(fileTime))) << c.name;
    }
}

// In newest mode the later of the two EXIF dates wins and the folder's newest is that stamped
// date, while zero.jpg keeps Old and so still sets the folder's oldest.
TEST(PhotoDates, NewestModeTakesTheImageDateAndTheFolderFollows) {
    EngineOnMemory e;
    e.SetModes(1, 0);
    e.engine.QuivetOption.StampExifFile = true;
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFile("/r/p.jpeg", At(Old), Photo("2021:05:01 10:00:00", "2021:05:02 11:00:00"));
    e.fs.AddFile("/r/only-original.jpg", At(Old), Photo("2021:05:01 10:00:00", ""));
    e.fs.AddFile("/r/zero.jpg", At(Old), Photo("0000:00:00 00:00:00", "2021:05:02 11:00:00"));
    const TFileDates d = e.engine.GetSubFolder("/r");
    EXPECT_EQ(Local(e.fs.At("/r/p.jpeg").times.lastWrite), Edited);
    EXPECT_EQ(Local(e.fs.At("/r/only-original.jpg").times.lastWrite), Shot) << "a missing date takes the other";
    EXPECT_EQ(e.fs.At("/r/zero.jpg").times.lastWrite, Ft(Old)) << "an all-zero date is no date";
    EXPECT_EQ(d.dtmDateTime, Edited);
    EXPECT_EQ(d.dtmOldestDate, Old);
}

// Both sources are on: when the contents give no EXIF date, the digits of the name decide.
TEST(PhotoDates, WithoutExifTheNameDateIsTriedNext) {
    EngineOnMemory e;
    e.engine.QuivetOption.StampExifFile = true;
    e.engine.QuivetOption.StampDateFile = true;
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFile("/r/20200202_020202.jpg", At(Old), "not a jpeg");
    // A real TIFF holds no JPEG segments, so it never yields EXIF dates.
    e.fs.AddFile("/r/20200303_030303.tif", At(Old),
                 BuildTiff(DatedTiff(false, "2021:05:01 10:00:00", "2021:05:02 11:00:00")));
    e.engine.GetSubFolder("/r");
    EXPECT_EQ(Local(e.fs.At("/r/20200202_020202.jpg").times.lastWrite), Date(2020, 2, 2, 2, 2, 2));
    EXPECT_EQ(Local(e.fs.At("/r/20200303_030303.tif").times.lastWrite), Date(2020, 3, 3, 3, 3, 3));
}

TEST(NameDates, AFileWhoseWriteFailedShowsTheTimesItStillHas) {
    // The creation time from the contents was never written: the row must not show it as the file's new one.
    EngineOnMemory e;
    e.fs.creationTimeSettable = true;
    e.engine.QuivetOption.StampDateFile = true;
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFile("/r/20200202_020202.jpg", At(Old));
    e.fs.At("/r/20200202_020202.jpg").refuseWrite = true;
    e.engine.GetSubFolder("/r");
    const TTimeStampedEventArgs* file = e.ReportFor("/r/20200202_020202.jpg");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->Stamped);
    EXPECT_EQ(file->TimeStamp, file->TimeStampOld);
    EXPECT_EQ(file->CreateStamp, file->CreateStampOld);
}

// The tests' zone is 9 hours ahead of UTC, so file times begin at 1601-01-01 09:00 local.
TEST(PhotoDates, ADateNoFileTimeCanHoldIsNoDate) {
    struct Case {
        const char* original;
        const char* modified;
        TDateTime stampedTo; // 0: the photo goes on as one without a date
    } cases[] = {
        {"1599:01:01 00:00:00", "1599:01:01 00:00:00", 0},
        {"1599:01:01 00:00:00", "2021:05:02 11:00:00", 0},
        {"2021:05:01 10:00:00", "1600:12:31 23:59:59", 0},
        {"1601:01:01 08:59:59", "", 0},
        {"1899:12:30 00:00:00", "1899:12:30 00:00:00", 0},
        {"1601:01:01 09:00:01", "", Date(1601, 1, 1, 9, 0, 1)},
        {"1899:12:30 00:00:01", "", Date(1899, 12, 30, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        // Each case runs in newest and oldest mode. One out-of-range date rejects the whole photo
        // even when the other is good, so it keeps Old and goes unreported, and the named copy
        // falls back to its name date. The edges sit one second either side of 1601-01-01 09:00
        // local and of 1899-12-30 midnight.
        for (const int koshin : {1, -1}) {
            const std::string label = std::string(c.original) + " / " + c.modified + ", mode " + std::to_string(koshin);
            EngineOnMemory e;
            e.SetModes(koshin, 0);
            e.engine.QuivetOption.StampExifFile = true;
            e.engine.QuivetOption.StampDateFile = true;
            e.fs.AddFolder("/r", At(Old));
            e.fs.AddFile("/r/photo.jpg", At(Old), Photo(c.original, c.modified));
            e.fs.AddFile("/r/20200202_020202.jpg", At(Old), Photo(c.original, c.modified));
            const TFileDates d = e.engine.GetSubFolder("/r");
            const TDateTime expected = c.stampedTo != 0 ? c.stampedTo : Old;
            EXPECT_EQ(Local(e.fs.At("/r/photo.jpg").times.lastWrite), expected) << label;
            EXPECT_EQ(e.ReportFor("/r/photo.jpg") != nullptr, c.stampedTo != 0) << label;
            const TDateTime named = c.stampedTo != 0 ? c.stampedTo : Date(2020, 2, 2, 2, 2, 2);
            EXPECT_EQ(Local(e.fs.At("/r/20200202_020202.jpg").times.lastWrite), named)
                << label << ": the name date next";
            // Only a rejected photo checks the folder's oldest: its unchanged Old time still
            // counts.
            if (c.stampedTo == 0) {
                EXPECT_EQ(d.dtmOldestDate, Old) << label << ": the photo's own time counts";
            }
        }
    }
}

// Mode 1 takes the newest entry date for last-write, mode -1 the oldest for creation, and 0 leaves
// that time as it was; a folder newest of 2020-07-01 against plain.txt's 2015 shows the archive
// counts with its new time.
TEST(ArchiveDates, ArchiveTakesItsEntryDates) {
    const std::string zip = BuildZip({{"a.txt", "a", Dos(2019, 5, 1)}, {"b.txt", "b", Dos(2020, 7, 1)}});
    struct Case {
        int koshin, sakuse;
        TDateTime lastWrite, creation;
    } cases[] = {
        {1, 0, Date(2020, 7, 1), Old},
        {0, -1, Old, Date(2019, 5, 1)},
    };
    for (const Case& c : cases) {
        EngineOnMemory e;
        e.SetModes(c.koshin, c.sakuse);
        e.engine.QuivetOption.StampZipLzh = true;
        e.fs.AddFolder("/r", At(Old));
        e.fs.AddFile("/r/a.ZIP", At(Old), zip);
        e.fs.AddFile("/r/plain.txt", At(Date(2015, 1, 1)));
        const TFileDates d = e.engine.GetSubFolder("/r");
        EXPECT_EQ(Local(e.fs.At("/r/a.ZIP").times.lastWrite), c.lastWrite);
        EXPECT_EQ(Local(e.fs.At("/r/a.ZIP").times.creation), c.creation);
        ASSERT_NE(e.ReportFor("/r/a.ZIP"), nullptr);
        if (c.koshin == 1) {
            EXPECT_EQ(d.dtmDateTime, Date(2020, 7, 1)) << "the folder counts the archive's new time";
        }
    }
}

// Month 13 makes the second entry invalid and reading stops there, so the 2022 entry after it is
// never seen; an archive without entries gives no date, no report and no write.
TEST(ArchiveDates, InvalidSecondDateAndEmptyArchives) {
    EngineOnMemory e;
    e.SetModes(1, 0);
    e.engine.QuivetOption.StampZipLzh = true;
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFile("/r/bad.zip", At(Old),
                 BuildZip({{"a", "a", Dos(2019, 5, 1)}, {"b", "b", Dos(2020, 13, 1)}, {"c", "c", Dos(2022, 1, 1)}}));
    e.fs.AddFile("/r/empty.zip", At(Old), BuildZip({}));
    e.fs.AddFile("/r/fixed.zip", At(Old), BuildZip({{"a", "a", Dos(2019, 5, 1)}}));
    e.engine.GetSubFolder("/r");
    EXPECT_EQ(Local(e.fs.At("/r/bad.zip").times.lastWrite), Date(2019, 5, 1)) << "only the entry before the bad one";
    EXPECT_EQ(e.ReportFor("/r/empty.zip"), nullptr);
    EXPECT_EQ(e.fs.At("/r/empty.zip").times.lastWrite, Ft(Old));

    // With fixed times the archive is not looked into.
    EngineOnMemory fixed;
    // Mode 2 writes StampUpdateTime, so the entry dates are not read.
    fixed.SetModes(2, 0);
    fixed.engine.StampUpdateTime = Date(2000, 1, 1);
    fixed.engine.QuivetOption.StampZipLzh = true;
    fixed.fs.AddFolder("/r", At(Old));
    fixed.fs.AddFile("/r/fixed.zip", At(Old), BuildZip({{"a", "a", Dos(2019, 5, 1)}}));
    fixed.engine.GetSubFolder("/r");
    EXPECT_EQ(Local(fixed.fs.At("/r/fixed.zip").times.lastWrite), Date(2000, 1, 1));
}

} // namespace
} // namespace quivet::test
