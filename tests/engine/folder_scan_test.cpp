/*
 * Checks how a folder scan dates folders: each folder takes the newest time it counts as its
 * last-write and the oldest as its creation, sub-folders are dated and reported before their
 * parent, and options decide which entries count at all. Each test sets options on a fresh
 * EngineOnMemory, fills the tree, runs the scan and checks the returned TFileDates, the stored
 * times and the reports, in which files whose times did not change do not appear.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace quivet::test {
namespace {

const TDateTime A = Date(2021, 1, 1, 10);
const TDateTime B = Date(2021, 3, 1, 12);
const TDateTime Old = Date(2010, 1, 1);

// With the default modes (1, -1) the folder gets B, the newest, as last-write and A, the oldest,
// as creation; the files keep their times and go unreported, and the trailing slash of the path
// does not reach the report.
TEST(FolderScan, FolderTakesNewestAndOldestOfItsFiles) {
    EngineOnMemory e;
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFile("/r/a", At(A));
    e.fs.AddFile("/r/b", At(B));
    const TFileDates d = e.engine.GetSubFolder("/r/");
    EXPECT_EQ(d.dtmDateTime, B);
    EXPECT_EQ(d.dtmOldestDate, A);
    EXPECT_EQ(Local(e.fs.At("/r").times.lastWrite), B);
    EXPECT_EQ(Local(e.fs.At("/r").times.creation), A);
    ASSERT_EQ(e.reports.size(), 1u);
    EXPECT_EQ(e.reports[0].PathName, "/r");
    EXPECT_EQ(e.reports[0].TimeStamp, B);
    EXPECT_EQ(e.reports[0].TimeStampOld, Old);
    EXPECT_EQ(e.reports[0].CreateStamp, A);
    EXPECT_TRUE(e.reports[0].Stamped);
}

// The sub-folder's report comes first, and its file's B, not its own Old time, is what reaches the
// parent.
TEST(FolderScan, SubFoldersAreStampedFirstAndCountForTheirParent) {
    EngineOnMemory e;
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFolder("/r/sub", At(Old));
    e.fs.AddFile("/r/sub/x", At(B));
    e.fs.AddFile("/r/y", At(A));
    e.engine.GetSubFolder("/r");
    ASSERT_EQ(e.reports.size(), 2u);
    EXPECT_EQ(e.reports[0].PathName, "/r/sub");
    EXPECT_EQ(e.reports[1].PathName, "/r");
    EXPECT_EQ(e.reports[1].TimeStamp, B);
    EXPECT_EQ(e.reports[1].CreateStamp, A);
}

// All three of .hidden, Thumbs.DB and the system-flagged file count as special: skipping them
// leaves no date (0) unless StampEmptyFolder supplies kDefaultEmptyFolderTime, and
// StampWithoutFiles falls back to the folder's own Old time without stamping it.
TEST(FolderScan, SpecialEntriesAndEmptyFolders) {
    struct Case {
        const char* name;
        bool systemFile, stampEmpty, withoutFiles;
        bool reported;
        TDateTime result;
    } cases[] = {
        {"special skipped, nothing left", true, false, false, false, 0},
        {"special skipped, empty-folder date", true, true, false, true, kDefaultEmptyFolderTime},
        {"special counted when not skipped", false, false, false, true, B},
        {"no date: own time, not stamped", true, false, true, false, Old},
    };
    for (const Case& c : cases) {
        EngineOnMemory e;
        e.engine.QuivetOption.IgnoreSpecialFile = c.systemFile;
        e.engine.QuivetOption.StampEmptyFolder = c.stampEmpty;
        e.engine.QuivetOption.StampWithoutFiles = c.withoutFiles;
        e.fs.AddFolder("/r", At(Old));
        e.fs.AddFile("/r/.hidden", At(B));
        e.fs.AddFile("/r/Thumbs.DB", At(B));
        e.fs.AddFile("/r/sys", At(B)).system = true;
        const TFileDates d = e.engine.GetSubFolder("/r");
        EXPECT_EQ(d.dtmDateTime, c.result) << c.name;
        EXPECT_EQ(e.reports.size(), c.reported ? 1u : 0u) << c.name;
    }
}

// The empty folder hands its own time A to the parent while its stored time stays untouched.
TEST(FolderScan, EmptyFolderWithoutFilesCountsForItsParent) {
    EngineOnMemory e;
    e.engine.QuivetOption.StampWithoutFiles = true;
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFolder("/r/empty", At(A));
    const TFileDates d = e.engine.GetSubFolder("/r");
    EXPECT_EQ(d.dtmDateTime, A);
    ASSERT_EQ(e.reports.size(), 1u);
    EXPECT_EQ(e.reports[0].PathName, "/r") << "the empty folder itself is not stamped";
    EXPECT_EQ(e.fs.At("/r/empty").times.lastWrite, Ft(A));
}

// IgnoreSubFile counts the sub-folder by its own times, Old as newest and its 2005 creation as
// oldest, without entering it; IgnoreSubFolder drops it entirely, leaving 0 and MaxStamp, and
// overrides IgnoreSubFile.
TEST(FolderScan, SubFolderModes) {
    const TDateTime earlyCreation = Date(2005, 5, 5);
    struct Case {
        const char* name;
        bool subFile, subFolder;
        TDateTime newest, oldest;
        std::size_t reports;
    } cases[] = {
        {"entered", false, false, B, A, 2},
        {"own times, not entered", true, false, Old, earlyCreation, 1},
        {"not at all", false, true, 0, MaxStamp, 0},
        {"not at all wins", true, true, 0, MaxStamp, 0},
    };
    for (const Case& c : cases) {
        EngineOnMemory e;
        e.engine.QuivetOption.IgnoreSubFile = c.subFile;
        e.engine.QuivetOption.IgnoreSubFolder = c.subFolder;
        e.fs.AddFolder("/r", At(Old));
        e.fs.AddFolder("/r/s", Times(earlyCreation, Old, Old));
        e.fs.AddFile("/r/s/a", At(A));
        e.fs.AddFile("/r/s/b", At(B));
        const TFileDates d = e.engine.GetSubFolder("/r");
        EXPECT_EQ(d.dtmDateTime, c.newest) << c.name;
        EXPECT_EQ(d.dtmOldestDate, c.oldest) << c.name;
        EXPECT_EQ(e.reports.size(), c.reports) << c.name;
    }
}

// Files no larger than FileSizeBytes are left out: limit 1 drops the 0- and 1-byte files and
// leaves only A, limit 0 drops only the empty one, -1 none. A left-out file is still reported,
// unstamped, with its own time.
TEST(FolderScan, SizeLimit) {
    struct Case {
        std::int32_t limit;
        std::vector<std::string> ignored;
        TDateTime newest;
    } cases[] = {
        {1, {"/r/empty", "/r/one"}, A},
        {0, {"/r/empty"}, B},
        {-1, {}, B},
    };
    for (const Case& c : cases) {
        EngineOnMemory e;
        e.engine.QuivetOption.IgnoreFileSize = true;
        e.engine.QuivetOption.FileSizeBytes = c.limit;
        e.fs.AddFolder("/r", At(Old));
        e.fs.AddFile("/r/empty", At(B));
        e.fs.AddFile("/r/one", At(B), "1");
        e.fs.AddFile("/r/two", At(A), "22");
        const TFileDates d = e.engine.GetSubFolder("/r");
        std::vector<std::string> ignored;
        for (const auto& r : e.reports) {
            if (r.Ignored) {
                ignored.push_back(r.PathName);
                EXPECT_FALSE(r.Stamped);
                EXPECT_EQ(r.TimeStamp, B);
            }
        }
        EXPECT_EQ(ignored, c.ignored) << c.limit;
        EXPECT_EQ(d.dtmDateTime, c.newest) << c.limit;
    }
}

// Patterns are CR LF separated, and the unclosed one does not stop the others. /Temp/ leaves out
// every file under /r/Temp, deeper ones included, yet those folders are still walked and their
// files reported; /r/Temp then has no date and /r is dated by keep.txt alone.
TEST(FolderScan, ExclusionLeavesFilesOutButScansTheirFolders) {
    EngineOnMemory e;
    e.engine.QuivetOption.IgnoreExcludePath = true;
    e.engine.QuivetOption.ExcludePathItems = "(unclosed\r\n(?i)\\.bak$\r\n/Temp/\r\n";
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFile("/r/a.BAK", At(B));
    e.fs.AddFile("/r/keep.txt", At(A));
    e.fs.AddFolder("/r/Temp", At(Old));
    e.fs.AddFile("/r/Temp/x", At(B));
    e.fs.AddFolder("/r/Temp/deeper", At(Old));
    e.fs.AddFile("/r/Temp/deeper/y", At(B));
    const TFileDates d = e.engine.GetSubFolder("/r");
    EXPECT_EQ(d.dtmDateTime, A);
    ASSERT_NE(e.ReportFor("/r/a.BAK"), nullptr);
    EXPECT_TRUE(e.ReportFor("/r/a.BAK")->Ignored);
    EXPECT_TRUE(e.ReportFor("/r/Temp/deeper/y")->Ignored);
    EXPECT_EQ(e.ReportFor("/r/Temp"), nullptr) << "a folder with only left-out files has no date";
    EXPECT_EQ(e.ReportFor("/r/keep.txt"), nullptr);
}

// The name date is written first and only then counted, so Old no longer takes part: the folder's
// newest is the name date and its oldest A.
TEST(FolderScan, NameDatesStampFilesBeforeTheyCount) {
    EngineOnMemory e;
    e.engine.QuivetOption.StampDateFile = true;
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFile("/r/20210304_123456.jpg", At(Old));
    e.fs.AddFile("/r/plain.txt", At(A));
    const TFileDates d = e.engine.GetSubFolder("/r");
    const TDateTime named = Date(2021, 3, 4, 12, 34, 56);
    EXPECT_EQ(d.dtmDateTime, named);
    EXPECT_EQ(d.dtmOldestDate, A);
    const auto* r = e.ReportFor("/r/20210304_123456.jpg");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->TimeStamp, named);
    EXPECT_EQ(r->TimeStampOld, Old);
    EXPECT_EQ(r->CreateStamp, named);
}

// Mode 2 writes StampUpdateTime to every file, the name-dated one included, and the folder is
// reported last.
TEST(FolderScan, FixedTimesStampEveryFileThenTheFolder) {
    EngineOnMemory e;
    e.SetModes(2, 0);
    e.engine.StampUpdateTime = A;
    e.engine.QuivetOption.StampDateFile = true;
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFile("/r/20210304_123456.jpg", At(Old));
    e.fs.AddFile("/r/b", At(B));
    const TFileDates d = e.engine.GetSubFolder("/r");
    EXPECT_EQ(d.dtmDateTime, A);
    ASSERT_EQ(e.reports.size(), 3u);
    EXPECT_EQ(e.reports[2].PathName, "/r");
    for (const auto& r : e.reports) {
        EXPECT_EQ(r.TimeStamp, A) << r.PathName;
        EXPECT_TRUE(r.Stamped) << r.PathName;
    }
}

// An unopenable file falls back to the listing's two-second time, so 10:00:01 comes back as
// 10:00:00; without a listing time, gone gives nothing and its B never counts.
TEST(FolderScan, UnreadableFileFallsBackToTheListingsTwoSecondTime) {
    EngineOnMemory e;
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFile("/r/locked", At(Date(2021, 1, 1, 10, 0, 1))).refuseOpen = true;
    e.fs.AddFile("/r/gone", At(B)).refuseOpen = true;
    e.fs.At("/r/gone").hideListingTime = true;
    const TFileDates d = e.engine.GetSubFolder("/r");
    EXPECT_EQ(d.dtmDateTime, Date(2021, 1, 1, 10));
}

// The link gives no date, and the unlistable folder is reported as a failure, unstamped, with its
// own time.
TEST(FolderScan, LinksAndUnlistableFoldersGiveNoDate) {
    EngineOnMemory e;
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddLink("/r/link");
    e.fs.AddFolder("/r/closed", At(B)).refuseList = true;
    e.fs.AddFile("/r/a", At(A));
    const TFileDates d = e.engine.GetSubFolder("/r");
    EXPECT_EQ(d.dtmDateTime, A) << "the folder is dated from what could be read";
    ASSERT_EQ(e.reports.size(), 2u);
    // The folder that could not be read is not passed over in silence.
    const auto* closed = e.ReportFor("/r/closed");
    ASSERT_NE(closed, nullptr);
    EXPECT_FALSE(closed->Stamped);
    EXPECT_TRUE(closed->IsFolder);
    EXPECT_EQ(EnglishText(closed->Failure), "cannot read folder: cannot be listed");
    EXPECT_EQ(closed->TimeStamp, B);
}

// The handler calls Terminate on the first report, the left-out file's; the stop takes effect
// before any folder is stamped, so nothing is written.
TEST(FolderScan, StopInsideADeepFolderReportsNothingAboveIt) {
    EngineOnMemory e;
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFolder("/r/a", At(Old));
    e.fs.AddFolder("/r/a/b", At(Old));
    e.fs.AddFile("/r/a/b/1", At(A));
    e.fs.AddFile("/r/a/b/2", At(B));
    e.fs.AddFile("/r/a/b/0.bak", At(B));
    e.engine.QuivetOption.IgnoreExcludePath = true;
    e.engine.QuivetOption.ExcludePathItems = "\\.bak$\r\n";
    e.engine.OnTimeStamped = [&](TQuivet& sender, const TTimeStampedEventArgs& args) {
        e.reports.push_back(args);
        sender.Terminate();
    };
    e.engine.PathName = "/r";
    e.engine.Execute();
    ASSERT_EQ(e.reports.size(), 1u) << "only the left-out file, reported before the stop took effect";
    EXPECT_TRUE(e.reports[0].Ignored);
    EXPECT_EQ(e.fs.writes, 0);
}

} // namespace
} // namespace quivet::test
