// Runs that read folders ahead on threads: a run stopped midway reports what the one-at-a-time run reports,
// and a folder swapped for a link while it waits, read ahead, never leads a write out of the tree. Real runs
// that also write folders ahead write what the one-at-a-time run writes, each folder after those below it.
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
#include <set>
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

// Every folder of the tree under `top`, the top first.
std::vector<std::string> FoldersOf(const std::string& top) {
    std::vector<std::string> folders{top};
    for (const auto& item : std::filesystem::recursive_directory_iterator(top)) {
        if (item.is_directory()) {
            folders.push_back(item.path().string());
        }
    }
    return folders;
}

// Notes the paths in the order the engine records them; the `failAt`-th record (never, when 0) fails.
class RecordingJournal final : public StampJournal {
public:
    explicit RecordingJournal(std::size_t failAt = 0) : _failAt(failAt) {}
    IoResult Record(const std::string& path, bool, const ExactTimes&, const FileTime*, const FileTime*,
                    const FileTime*) override {
        if (++_calls == _failAt) {
            return IoResult::Failed("No space left on device");
        }
        paths.push_back(path);
        return {};
    }
    std::vector<std::string> paths;

private:
    std::size_t _failAt;
    std::size_t _calls = 0;
};

struct RealRun {
    std::string rows;                      // paths below the top, their new and old times, failures
    std::map<std::string, FileTime> times; // every folder's last-write time afterwards, by its path below the top
    std::vector<std::string> journal;      // paths below the top, in the order they were recorded
    std::string error;
};

// A real run over a fresh tree grown at `top`, every folder aged first so that each is written, and holding an
// empty file left out by the size limit (a row of its own between the folders' rows); stopped at its
// `stopAt`-th entry (never, when 0), its journal failing at its `journalFailAt`-th record.
RealRun RunReal(const TempDir& dir, const std::string& top, unsigned jobs, int stopAt, std::size_t journalFailAt = 0) {
    std::mt19937 random(7);
    Grow(dir, top, 5, random);
    for (const std::string& folder : FoldersOf(dir / top)) {
        SetRealTimes(dir.MakeFile(folder.substr(dir.Path().size() + 1) + "/empty", ""), FromUnixSeconds(1200000000));
        SetRealTimes(folder, FromUnixSeconds(1000000000));
    }
    TQuivet engine;
    TQuivetOption option;
    option.IgnoreFileSize = true;
    option.FileSizeBytes = 0;
    ConfigureEngine(engine, RunRequest{.option = option});
    RecordingJournal journal(journalFailAt);
    engine.Journal = &journal;
    engine.Jobs = jobs;
    engine.PathName = (dir / top) + "\r\n";
    const std::size_t prefix = (dir / top).size();
    RealRun run;
    std::ostringstream rows;
    engine.OnTimeStamped = [&](TQuivet&, const TTimeStampedEventArgs& args) {
        rows << args.PathName.substr(prefix) << " " << args.TimeStamp << " " << args.TimeStampOld << " " << args.Stamped
             << " " << EnglishText(args.Failure) << "\n";
    };
    int entries = 0;
    engine.OnEntryScanned = [&] {
        if (++entries == stopAt) {
            engine.Terminate();
        }
    };
    engine.Execute();
    run.rows = rows.str();
    for (const std::string& folder : FoldersOf(dir / top)) {
        run.times[folder.substr(prefix)] = RealTimes(folder).lastWrite;
    }
    for (const std::string& path : journal.paths) {
        run.journal.push_back(path.substr(prefix));
    }
    run.error = engine.TerminateError();
    return run;
}

TEST(PrefetchRun, ARealRunWritingAheadWritesAndReportsWhatTheSerialRunDoes) {
    for (int stopAt : {0, 2, 40, 150}) {
        TempDir dir;
        const RealRun serial = RunReal(dir, "serial", 1, stopAt);
        const RealRun ahead = RunReal(dir, "ahead", 8, stopAt);
        const std::string where = "stopped at entry " + std::to_string(stopAt);
        EXPECT_EQ(ahead.rows, serial.rows) << where;
        EXPECT_EQ(ahead.times, serial.times) << where;
        EXPECT_EQ(std::multiset<std::string>(ahead.journal.begin(), ahead.journal.end()),
                  std::multiset<std::string>(serial.journal.begin(), serial.journal.end()))
            << where;
        // Recorded just before its write, which waits for those below: no folder is recorded before one below it.
        for (std::size_t i = 0; i < ahead.journal.size(); ++i) {
            for (std::size_t later = i + 1; later < ahead.journal.size(); ++later) {
                EXPECT_NE(ahead.journal[later].rfind(ahead.journal[i] + "/", 0), 0u)
                    << where << ": " << ahead.journal[later] << " after " << ahead.journal[i];
            }
        }
    }
}

// The journal fails midway: the run ends with the journal's error, and every folder whose time changed was
// recorded before, whichever thread wrote it.
TEST(PrefetchRun, AJournalFailingWhileWritingAheadLeavesNoUnrecordedChange) {
    for (std::size_t failAt : {1u, 5u, 30u}) {
        TempDir dir;
        const RealRun run = RunReal(dir, "t", 8, 0, failAt);
        EXPECT_NE(run.error.find("No space left on device"), std::string::npos) << run.error;
        const std::set<std::string> recorded(run.journal.begin(), run.journal.end());
        for (const auto& [folder, time] : run.times) {
            if (time != FromUnixSeconds(1000000000)) {
                EXPECT_TRUE(recorded.count(folder)) << folder << " changed unrecorded, journal failing at " << failAt;
            }
        }
    }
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
    for (const std::string& folder : FoldersOf(dir / "t")) {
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
