/*
 * Checks path splitting first, then runs the engine over in-memory trees and over real temporary
 * trees. The first group covers the order of lines and their index, how a run ends, stopping, and
 * the walk up toward the root. The real-tree tests check that links are never followed and that a
 * trial run leaves every time unchanged. Reports arrive through OnTimeStamped, and each folder is
 * reported after everything beneath it.
 */
#include "engine_fixture.h"
#include "temp_dir.h"
#include "vocabulary/path_arithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace quivet::test {
namespace {

const TDateTime A = Date(2021, 1, 1, 10);
const TDateTime B = Date(2021, 3, 1, 12);
const TDateTime Old = Date(2010, 1, 1);

TEST(PathArithmetic, ParentAndName) {
    struct Case {
        const char* path;
        const char* parent;
        const char* name;
    } cases[] = {
        {"/a/b", "/a", "b"},         {"/a", "/", "a"},   {"/", "/", ""}, {"/a/b/", "/a/b", ""}, {"//srv", "//", "srv"},
        {"/a:b/c:d", "/a:b", "c:d"}, {"rel", "", "rel"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParentOfPath(c.path), c.parent) << c.path;
        EXPECT_EQ(NameOfPath(c.path), c.name) << c.path;
    }
}

#ifdef _WIN32
// Windows paths: both separators, drive roots keep theirs, children are written in their folder's style.
TEST(PathArithmetic, WindowsPaths) {
    struct Case {
        const char* path;
        const char* parent;
        const char* name;
    } cases[] = {
        {"C:\\a\\b", "C:\\a", "b"},
        {"C:\\a", "C:\\", "a"},
        {"C:\\", "C:\\", ""},
        {"C:\\a/b", "C:\\a", "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParentOfPath(c.path), c.parent) << c.path;
        EXPECT_EQ(NameOfPath(c.path), c.name) << c.path;
    }
    // A child takes its folder's separator style, and a drive root gains no second separator.
    EXPECT_EQ(ChildPath("C:\\x", "y"), "C:\\x\\y");
    EXPECT_EQ(ChildPath("C:\\", "y"), "C:\\y");
    EXPECT_EQ(ChildPath("/r", "y"), "/r/y");
    EXPECT_EQ(WithoutTrailingSeparator("C:\\"), "C:\\");
    EXPECT_EQ(WithoutTrailingSeparator("C:\\x\\"), "C:\\x");
}
#endif

// PathName holds one folder per line, ended by CRLF or LF. CurrentFolderIndex is the zero-based
// index of the line being run when the report arrives.
TEST(RunDriver, LinesRunInOrderWithTheirIndex) {
    EngineOnMemory e;
    std::vector<int> indexes;
    e.engine.OnTimeStamped = [&](TQuivet& sender, const TTimeStampedEventArgs& args) {
        e.reports.push_back(args);
        indexes.push_back(sender.CurrentFolderIndex);
    };
    e.fs.AddFolder("/x", At(Old));
    e.fs.AddFile("/x/f", At(A));
    e.fs.AddFolder("/y", At(Old));
    e.fs.AddFile("/y/f", At(B));
    e.engine.PathName = "/x\r\n/y\n";
    bool ended = false;
    e.engine.OnTerminate = [&](TQuivet&) { ended = true; };
    // Start begins the run and WaitFor waits for it to end, so OnTerminate must have fired by the
    // time WaitFor returns.
    e.engine.Start();
    e.engine.WaitFor();
    EXPECT_TRUE(ended);
    ASSERT_EQ(e.reports.size(), 2u);
    EXPECT_EQ(e.reports[0].PathName, "/x");
    EXPECT_EQ(e.reports[1].PathName, "/y");
    EXPECT_EQ(indexes, (std::vector<int>{0, 1}));
}

TEST(RunDriver, EmptyListEndsAtOnceAndErrorsStillEndTheRun) {
    EngineOnMemory e;
    bool ended = false;
    e.engine.OnTerminate = [&](TQuivet&) { ended = true; };
    e.engine.Start();
    e.engine.WaitFor();
    EXPECT_TRUE(ended);

    // The receiver throws on its first report. Calls staying at 1 shows that /y is never reached,
    // the message becomes TerminateError, and OnTerminate still runs.
    EngineOnMemory failing;
    failing.fs.AddFolder("/x", At(Old));
    failing.fs.AddFile("/x/f", At(A));
    failing.fs.AddFolder("/y", At(Old));
    failing.fs.AddFile("/y/f", At(A));
    failing.engine.PathName = "/x\r\n/y";
    int calls = 0;
    failing.engine.OnTimeStamped = [&](TQuivet&, const TTimeStampedEventArgs&) {
        ++calls;
        throw std::runtime_error("receiver failed");
    };
    ended = false;
    failing.engine.OnTerminate = [&](TQuivet&) { ended = true; };
    failing.engine.Start();
    failing.engine.WaitFor();
    EXPECT_TRUE(ended);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(failing.engine.TerminateError(), "receiver failed");
}

// This is a chain / → /x → /y → /z with UpdateToRoot on. z holds a file dated B, while its
// ancestors hold only files dated A.
struct RootWalk : ::testing::Test {
    EngineOnMemory e;
    void SetUp() override {
        e.engine.QuivetOption.UpdateToRoot = true;
        e.fs.AddFolder("/", At(Old));
        e.fs.AddFolder("/x", At(Old));
        e.fs.AddFolder("/x/y", At(Old));
        e.fs.AddFolder("/x/y/z", At(Old));
        e.fs.AddFile("/x/y/z/f", At(B));
        e.fs.AddFile("/x/y/older", At(A));
        e.fs.AddFile("/x/other", At(A));
    }
};

// The line /x/y/z reports z, then y and x, because B is newer than their A files. The root is not
// reported and keeps Old.
TEST_F(RootWalk, CarriesTheDateUpButNeverStampsTheRoot) {
    e.engine.PathName = "/x/y/z";
    e.engine.Execute();
    ASSERT_EQ(e.reports.size(), 3u);
    EXPECT_EQ(e.reports[1].PathName, "/x/y");
    EXPECT_EQ(e.reports[2].PathName, "/x");
    EXPECT_EQ(e.reports[2].TimeStamp, B);
    EXPECT_EQ(e.fs.At("/").times.lastWrite, Ft(Old));
}

TEST_F(RootWalk, StopsAtANewerSibling) {
    // The 2022 file in /x/y is newer than B, so the walk stops after z and /x keeps Old.
    e.fs.AddFile("/x/y/newer", At(Date(2022, 1, 1)));
    e.engine.PathName = "/x/y/z";
    e.engine.Execute();
    ASSERT_EQ(e.reports.size(), 1u);
    EXPECT_EQ(e.fs.At("/x").times.lastWrite, Ft(Old));
}

TEST_F(RootWalk, RootLineDoesNothingBeyondTheScan) {
    e.engine.PathName = "/";
    // A line naming the root is scanned and reported like any folder, and there is no parent for
    // the walk to go to.
    e.engine.Execute();
    EXPECT_EQ(e.reports.back().PathName, "/");
}

TEST(RunDriver, StopDuringTheFirstLineEndsTheRun) {
    EngineOnMemory e;
    e.fs.AddFolder("/x", At(Old));
    e.fs.AddFolder("/x/a", At(Old));
    e.fs.AddFile("/x/a/f", At(A));
    e.fs.AddFolder("/x/b", At(Old));
    e.fs.AddFile("/x/b/f", At(A));
    e.fs.AddFolder("/y", At(Old));
    e.fs.AddFile("/y/f", At(A));
    e.engine.PathName = "/x\r\n/y";
    // The deepest folder, /x/a, is reported first. Calling Terminate there ends the whole run, so
    // /x/b, /x and the /y line never report.
    e.engine.OnTimeStamped = [&](TQuivet& sender, const TTimeStampedEventArgs& args) {
        e.reports.push_back(args);
        sender.Terminate();
    };
    e.engine.Execute();
    ASSERT_EQ(e.reports.size(), 1u);
    EXPECT_EQ(e.reports[0].PathName, "/x/a");
}

// Every time of every entry below `root`, without following links.
std::map<std::string, std::pair<FileTime, FileTime>> Snapshot(const std::string& root) {
    std::map<std::string, std::pair<FileTime, FileTime>> times;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Links get empty times, so a link target's times never enter the snapshot. The iterator
        // skips the root itself, so it is added below.
        const ItemTimes t = entry.is_symlink() ? ItemTimes{} : RealTimes(entry.path().string());
        times[entry.path().string()] = {t.lastWrite, t.lastAccess};
    }
    const ItemTimes t = RealTimes(root);
    times[root] = {t.lastWrite, t.lastAccess};
    return times;
}

struct RealTree : ::testing::Test {
    TempDir dir;
    std::string root;
    void SetUp() override {
        root = dir.MakeFolder("tree");
        dir.MakeFile("tree/a/one.txt", "1");
        dir.MakeFile("tree/a/b/two.txt", "22");
        dir.MakeFile("tree/c/three.txt", "333");
        // The Windows build runs the same tree without links where std::filesystem makes none (under Wine); its
        // platform test checks links of its own.
        std::error_code linked;
        // The loop link points to "..", which would make a cycle if it were followed. c/out points
        // outside the tree.
        std::filesystem::create_directory_symlink("..", dir / "tree/a/loop", linked);
        if (!linked) {
            std::filesystem::create_symlink(dir / "outside.txt", dir / "tree/c/out", linked);
        }
#ifndef _WIN32
        ASSERT_FALSE(linked) << linked.message();
#endif
        dir.MakeFile("outside.txt", "x");
        // Each path gets a time 1000 s after the previous one: one.txt 1600001000, two.txt
        // 1600002000, three.txt 1600003000, outside.txt 1600004000, then the folders, with the
        // temporary folder (the empty string) newest.
        long long t = 1600000000;
        for (const char* p : {"tree/a/one.txt", "tree/a/b/two.txt", "tree/c/three.txt", "outside.txt", "tree/a/b",
                              "tree/a", "tree/c", "tree", ""}) {
            SetRealTimes(std::string(p).empty() ? dir.Path() : dir / p, FromUnixSeconds(t += 1000));
        }
    }
};

// With KoshinDt at 1, a takes two.txt's 1600002000 and the top takes three.txt's 1600003000. If
// c/out were followed, the top would take outside.txt's newer 1600004000.
TEST_F(RealTree, RunDatesTheTreeWithoutFollowingLinks) {
    const auto outsideBefore = RealTimes(dir / "outside.txt");
    const auto parentBefore = RealTimes(dir.Path());
    TQuivet engine;
    engine.KoshinDt = 1;
    engine.QuivetOption.UpdateToRoot = true;
    std::vector<std::string> reported;
    engine.OnTimeStamped = [&](TQuivet&, const TTimeStampedEventArgs& args) { reported.push_back(args.PathName); };
    engine.PathName = root;
    engine.Start();
    engine.WaitFor();
    ASSERT_EQ(reported.size(), 4u);
    EXPECT_EQ(reported.back(), root) << "a folder is stamped after everything beneath it";
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (std::vector<std::string>{root, root + "/a", root + "/a/b", root + "/c"}));
    EXPECT_EQ(RealTimes(root + "/a").lastWrite, RealTimes(root + "/a/b/two.txt").lastWrite);
    EXPECT_EQ(RealTimes(root).lastWrite, RealTimes(root + "/c/three.txt").lastWrite);
    EXPECT_EQ(RealTimes(dir / "outside.txt").lastWrite, outsideBefore.lastWrite);
    EXPECT_EQ(RealTimes(dir.Path()).lastWrite, parentBefore.lastWrite)
        << "the parent holds a newer file, so the walk stops";
}

TEST_F(RealTree, TrialRunChangesNoTime) {
    // The first look itself may move folder access times (relatime); the second one is the reference.
    Snapshot(dir.Path());
    const auto before = Snapshot(dir.Path());
    TQuivet engine;
    engine.KoshinDt = 1;
    // The trial run sets SakuseDt and StampOldCreate too, so the creation-time path is also run
    // without writing anything.
    engine.SakuseDt = -1;
    engine.QuivetOption.StampOldCreate = true;
    engine.QuivetOption.SimulationMode = 1;
    engine.QuivetOption.UpdateToRoot = true;
    int stamped = 0;
    engine.OnTimeStamped = [&](TQuivet&, const TTimeStampedEventArgs& args) { stamped += args.Stamped; };
    engine.PathName = root;
    engine.Execute();
    // All four folders count as stamped, yet the second snapshot matches, which shows the trial
    // run reports stamps but writes nothing.
    EXPECT_EQ(stamped, 4);
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

} // namespace
} // namespace quivet::test
