// Runs that read folders ahead on threads: a run stopped midway reports what the one-at-a-time run reports,
// and a folder swapped for a link while it waits, read ahead, never leads a write out of the tree.
#include "engine/quivet.h"
#include "session/run_session.h"
#include "temp_dir.h"
#include "watched_folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <utility>

namespace quivet::test {
namespace {

void Grow(const TempDir& dir, const std::string& folder, int depth, std::mt19937& random) {
    dir.MakeFolder(folder);
    for (int i = 0, files = static_cast<int>(random() % 5); i < files; ++i) {
        SetRealTimes(dir.MakeFile(folder + "/f" + std::to_string(i), "x"),
                     FromUnixSeconds(1300000000 + static_cast<long long>(random() % 300000000)));
    }
    for (int i = 0, folders = depth == 0 ? 0 : static_cast<int>(1 + random() % 3); i < folders; ++i) {
        Grow(dir, folder + "/d" + std::to_string(i), depth - 1, random);
    }
}

// The rows of a trial run over `top` that stops at its `stopAt`-th entry (never, when 0).
std::string TrialRows(const std::string& top, unsigned jobs, int stopAt, FileSystem& fs = SystemFileSystem(),
                      bool ignoreSpecial = true) {
    TQuivet engine(fs);
    TQuivetOption option;
    option.SimulationMode = 1;
    option.IgnoreSpecialFile = ignoreSpecial;
    ConfigureEngine(engine, RunRequest{.option = option});
    engine.Jobs = jobs;
    engine.PathName = top + "\r\n";
    std::ostringstream rows;
    engine.OnTimeStamped = [&rows](TQuivet&, const TTimeStampedEventArgs& args) {
        rows << args.PathName << " " << args.TimeStamp << " " << args.TimeStampOld << " " << EnglishText(args.Failure)
             << "\n";
    };
    int entries = 0;
    engine.OnEntryScanned = [&] {
        if (++entries == stopAt) {
            engine.Terminate();
        }
    };
    engine.Execute();
    return rows.str();
}

TEST(PrefetchRun, AStoppedRunReportsWhatTheSerialRunReports) {
    TempDir dir;
    std::mt19937 random(7);
    Grow(dir, "t", 5, random);
    for (int stopAt : {0, 1, 2, 9, 40, 150}) {
        const std::string serial = TrialRows(dir / "t", 1, stopAt);
        EXPECT_EQ(TrialRows(dir / "t", 8, stopAt), serial) << "stopped at entry " << stopAt;
    }
}

TEST(PrefetchRun, AFolderSwappedForALinkAfterItWasReadAheadLeadsNoWriteOutOfTheTree) {
    for (int swapAt : {1, 2, 5, 20}) {
        TempDir dir;
        std::mt19937 random(static_cast<unsigned>(swapAt));
        Grow(dir, "tree", 4, random);
        Grow(dir, "outside", 2, random);
        SetRealTimes(dir / "outside", FromUnixSeconds(1000000000));
        struct stat before {};
        ASSERT_EQ(::lstat((dir / "outside").c_str(), &before), 0);

        TQuivet engine;
        TQuivetOption option;
        ConfigureEngine(engine, RunRequest{.option = option});
        engine.Jobs = 8;
        engine.PathName = (dir / "tree") + "\r\n";
        int entries = 0;
        engine.OnEntryScanned = [&] {
            if (++entries == swapAt) {
                // The last sub-folder of the top, most likely read ahead by now, moves out; a link takes its place.
                ASSERT_EQ(std::rename((dir / "tree/d0").c_str(), (dir / "moved").c_str()), 0);
                ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "tree/d0").c_str()), 0);
            }
        };
        engine.Execute();
        struct stat after {};
        ASSERT_EQ(::lstat((dir / "outside").c_str(), &after), 0);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << "swapped at entry " << swapAt;
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "swapped at entry " << swapAt;
    }
}

// A file that vanishes, and one that appears, after their folder was listed (by a thread ahead of the scan, or
// by the scan itself): the run ends without a failure, and the folder gets the date of the state it listed.
TEST(PrefetchRun, EntriesChangingAfterTheirFolderWasListedGiveTheDateOfOneState) {
    const FileTime kept = FromUnixSeconds(1400000000);
    const FileTime vanishing = FromUnixSeconds(1500000000);
    const FileTime appearing = FromUnixSeconds(1600000000);
    for (unsigned jobs : {1u, 8u}) {
        for (int changeAt : {1, 3, 12}) {
            TempDir dir;
            std::mt19937 random(static_cast<unsigned>(changeAt));
            Grow(dir, "tree", 3, random);
            dir.MakeFolder("tree/z/deep");
            SetRealTimes(dir.MakeFile("tree/z/deep/kept.txt", "x"), kept);
            SetRealTimes(dir.MakeFile("tree/z/deep/vanishing.txt", "x"), vanishing);

            TQuivet engine;
            TQuivetOption option;
            ConfigureEngine(engine, RunRequest{.option = option});
            engine.Jobs = jobs;
            engine.PathName = (dir / "tree") + "\r\n";
            std::string failures;
            engine.OnTimeStamped = [&failures](TQuivet&, const TTimeStampedEventArgs& args) {
                if (!args.Failure.empty()) {
                    failures += args.PathName + ": " + EnglishText(args.Failure) + "\n";
                }
            };
            int entries = 0;
            engine.OnEntryScanned = [&] {
                if (++entries == changeAt) {
                    ASSERT_EQ(std::remove((dir / "tree/z/deep/vanishing.txt").c_str()), 0);
                    // Made outside and moved in, so that it never shows in the tree with the time of its making.
                    const std::string made = dir.MakeFile("appearing.txt", "x");
                    SetRealTimes(made, appearing);
                    ASSERT_EQ(std::rename(made.c_str(), (dir / "tree/z/deep/appearing.txt").c_str()), 0);
                }
            };
            engine.Execute();
            const std::string where = std::to_string(jobs) + " jobs, changed at entry " + std::to_string(changeAt);
            EXPECT_EQ(failures, "") << where;
            const FileTime deep = RealTimes(dir / "tree/z/deep").lastWrite;
            // The folder passes through three states: both files, the kept one alone (between the removal and
            // the creation), the new pair. A thread reading ahead may list it in any of them.
            EXPECT_TRUE(deep == vanishing || deep == appearing || (jobs > 1 && deep == kept)) << where << ": " << deep;
        }
    }
}

// Hidden ".cache" folders of five sub-folders in every folder: left out by the scan, they are never read ahead;
// entered, they are scanned like any other. Either way the rows are those of the one-at-a-time run.
TEST(PrefetchRun, HiddenFoldersTheScanLeavesOutAreNeverReadAhead) {
    TempDir dir;
    std::mt19937 random(11);
    Grow(dir, "t", 3, random);
    std::vector<std::string> folders{dir / "t"};
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir / "t")) {
        if (item.is_directory()) {
            folders.push_back(item.path().string());
        }
    }
    for (const std::string& folder : folders) {
        for (int i = 0; i < 5; ++i) {
            SetRealTimes(
                dir.MakeFile(folder.substr(dir.Path().size() + 1) + "/.cache/s" + std::to_string(i) + "/f", "x"),
                FromUnixSeconds(1700000000 + i));
        }
    }
    for (bool ignoreSpecial : {true, false}) {
        const std::string serial = TrialRows(dir / "t", 1, 0, SystemFileSystem(), ignoreSpecial);
        FolderWatch watch;
        WatchedFileSystem fs(watch);
        EXPECT_EQ(TrialRows(dir / "t", 8, 0, fs, ignoreSpecial), serial) << "ignoring special: " << ignoreSpecial;
        const auto opened = watch.Opened();
        const auto hidden = std::count_if(opened.begin(), opened.end(), [](const std::string& path) {
            return path.find("/.cache") != std::string::npos;
        });
        EXPECT_EQ(hidden == 0, ignoreSpecial) << hidden << " hidden folders opened of " << opened.size();
    }
}

// A thread's read of "b" ahead of the scan raises an exception: the run reports "b" as a folder it could not
// read, with the exception's message, and dates the rest.
TEST(PrefetchRun, AnExceptionWhileReadingAheadReportsThatFolderUnreadable) {
    TempDir dir;
    for (const char* name : {"a", "b", "c"}) {
        SetRealTimes(dir.MakeFile(std::string("t/") + name + "/f", "x"), FromUnixSeconds(1500000000));
    }
    FolderWatch watch("b");
    WatchedFileSystem fs(watch);
    TQuivet engine(fs);
    TQuivetOption option;
    option.SimulationMode = 1;
    ConfigureEngine(engine, RunRequest{.option = option});
    engine.Jobs = 4;
    engine.PathName = dir / "t";
    std::map<std::string, std::string> failures;
    engine.OnTimeStamped = [&](TQuivet&, const TTimeStampedEventArgs& args) {
        failures[args.PathName.substr(dir.Path().size())] = EnglishText(args.Failure);
    };
    bool waited = false;
    engine.OnEntryScanned = [&] {
        if (!std::exchange(waited, true)) {
            watch.WaitForThrow(); // the scan asks for nothing before a thread has tried "b"
        }
    };
    engine.Execute();
    EXPECT_EQ(engine.TerminateError(), "");
    EXPECT_EQ(failures, (std::map<std::string, std::string>{
                            {"/t", ""}, {"/t/a", ""}, {"/t/b", "cannot read folder: test failure"}, {"/t/c", ""}}));
}

} // namespace
} // namespace quivet::test
