// Runs on the real disk where a run could be led astray: folders swapped for links mid-run, paths longer
// than the system's path limit, folders the user may not read, and a second run over a tree in use.
#include "engine/quivet.h"
#include "folder_chain.h"
#include "session/run_session.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quivet::test {
namespace {

const FileTime T2010 = FromUnixSeconds(1262304000);
const FileTime T2011 = FromUnixSeconds(1293840000);
const FileTime T2014 = FromUnixSeconds(1388534400);
const FileTime T2020 = FromUnixSeconds(1577836800);

struct RealRun {
    TQuivet engine;
    std::vector<TTimeStampedEventArgs> reports;
    std::function<void(const TTimeStampedEventArgs&)> onReport;

    explicit RealRun(bool trial = false) {
        TQuivetOption option;
        option.SimulationMode = trial ? 1 : 0;
        ConfigureEngine(engine, RunRequest{.option = option});
        engine.OnTimeStamped = [this](TQuivet&, const TTimeStampedEventArgs& args) {
            reports.push_back(args);
            if (onReport) {
                onReport(args);
            }
        };
    }

    const TTimeStampedEventArgs* ReportFor(const std::string& path) const {
        for (const auto& r : reports) {
            if (r.PathName == path) {
                return &r;
            }
        }
        return nullptr;
    }
};

void SwapForLink(const std::string& folder, const std::string& target) {
    ASSERT_EQ(std::rename(folder.c_str(), (folder + ".moved").c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), folder.c_str()), 0);
}

TEST(FolderSwappedForLink, NeverRedirectsAWrite) {
    TempDir dir;
    const std::string root = dir.MakeFolder("tree");
    for (const std::string base : {"tree", "outside"}) {
        SetRealTimes(dir.MakeFile(base + "/A/B/f.txt", "f"), base == "tree" ? T2011 : T2010);
        SetRealTimes(dir.MakeFile(base + "/D/g.txt", "g"), base == "tree" ? T2011 : T2010);
        for (const std::string folder : {"/A/B", "/A", "/D"}) {
            SetRealTimes(dir / (base + folder), T2020);
        }
    }
    RealRun run;
    // D is swapped after the top folder's listing named it but before the scan opens it; A while the scan
    // is inside it, after its sub-folder B was stamped and before A itself is.
    bool dSwapped = false;
    run.engine.OnEntryScanned = [&] {
        if (!dSwapped) {
            dSwapped = true;
            SwapForLink(root + "/D", dir / "outside/D");
        }
    };
    run.onReport = [&](const TTimeStampedEventArgs& args) {
        if (args.PathName == root + "/A/B") {
            SwapForLink(root + "/A", dir / "outside/A");
        }
    };
    run.engine.PathName = root;
    run.engine.Execute();

    for (const std::string folder : {"outside/A", "outside/A/B", "outside/D"}) {
        EXPECT_EQ(RealTimes(dir / folder).lastWrite, T2020) << folder << " lies outside the tree";
    }
    const auto* d = run.ReportFor(root + "/D");
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->Stamped);
    EXPECT_EQ(EnglishText(d->Failure), "cannot read folder: Not a directory");
    // A's write landed on the folder that was scanned, now moved aside inside the tree.
    EXPECT_EQ(RealTimes(root + "/A.moved").lastWrite, T2011);
}

void RemoveTree(int parent, const char* name) {
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) {
        unlinkat(parent, name, 0);
        return;
    }
    DIR* d = fdopendir(fd);
    std::vector<std::string> names;
    while (const dirent* e = readdir(d)) {
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") {
            names.emplace_back(e->d_name);
        }
    }
    for (const auto& n : names) {
        RemoveTree(dirfd(d), n.c_str());
    }
    closedir(d);
    unlinkat(parent, name, AT_REMOVEDIR);
}

void WriteFileAt(int folder, const char* name, FileTime lastWrite) {
    const int fd = openat(folder, name, O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    timespec ts[2];
    ts[0].tv_sec = ts[1].tv_sec = static_cast<time_t>(lastWrite / 10000000ULL) - 11644473600LL;
    ts[0].tv_nsec = ts[1].tv_nsec = 0;
    ASSERT_EQ(futimens(fd, ts), 0);
    close(fd);
}

TEST(DeepTree, PathsBeyondTheSystemLimitAreDatedRight) {
    TempDir dir;
    const std::string name(99, 'n');
    const int top = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(top, 0);
    const int middle = MakeFolderChain(top, 30, name);
    WriteFileAt(middle, "older.txt", T2011);
    const int bottom = MakeFolderChain(middle, 30, name); // 6 000 bytes below the top
    WriteFileAt(bottom, "newer.txt", T2014);
    close(middle);
    close(bottom);

    for (const bool trial : {true, false}) {
        RealRun run(trial);
        run.engine.PathName = dir.Path() + "/" + name;
        run.engine.Execute();
        ASSERT_EQ(run.reports.size(), 60u) << "every folder is reported, the deepest too";
        for (const auto& r : run.reports) {
            EXPECT_TRUE(r.Stamped) << EnglishText(r.Failure);
            EXPECT_EQ(r.TimeStamp, run.reports.front().TimeStamp);
        }
        EXPECT_GT(run.reports.front().PathName.size(), 6000u);
    }
    struct stat st {};
    ASSERT_EQ(fstatat(top, name.c_str(), &st, 0), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1388534400);
    RemoveTree(top, name.c_str());
    close(top);
}

TEST(UnreadableFolder, IsReportedWhenRunAsAnOrdinaryUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to run the check as another user";
    }
    TempDir dir;
    const std::string root = dir.MakeFolder("tree");
    SetRealTimes(dir.MakeFile("tree/a.txt", "a"), T2011);
    dir.MakeFolder("tree/closed");
    chmod(dir.Path().c_str(), 0755);
    chmod(root.c_str(), 0777);
    chmod((root + "/a.txt").c_str(), 0666);
    chmod((root + "/closed").c_str(), 0);
    // The run happens in a child that has given up root, as an ordinary user's would.
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(90);
        }
        RealRun run(true);
        run.engine.PathName = root;
        run.engine.Execute();
        const auto* closed = run.ReportFor(root + "/closed");
        const auto* top = run.ReportFor(root);
        const bool ok = closed && !closed->Stamped &&
                        EnglishText(closed->Failure) == "cannot read folder: Permission denied" && top &&
                        EnglishText(top->Failure) == "cannot set times: Operation not permitted";
        _exit(ok ? 0 : 91);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    chmod((root + "/closed").c_str(), 0755);
}

// The lock another run takes, through the same calls.
std::unique_ptr<FolderLock> HoldAsAnotherRun(const std::string& folder, LockMode mode) {
    auto handle = SystemFileSystem().OpenFolder(folder);
    return handle ? handle->TryLock(mode) : nullptr;
}

TEST(TreeInUse, SecondRunWaitsOrGivesUp) {
    TempDir dir;
    const std::string root = dir.MakeFolder("tree/sub");
    SetRealTimes(dir.MakeFile("tree/sub/a.txt", "a"), T2011);
    SetRealTimes(root, T2020);
    struct Case {
        const char* held; // the folder a first run holds, and how
        LockMode mode;
    } cases[] = {{"tree/sub", LockMode::Exclusive}, {"tree", LockMode::Exclusive}, {"tree/sub", LockMode::Shared}};
    for (const Case& c : cases) {
        auto held = HoldAsAnotherRun(dir / c.held, c.mode);
        ASSERT_TRUE(held);
        RealRun run;
        std::string busyPath;
        run.engine.OnTreeBusy = [&](const std::string& path) {
            busyPath = path;
            return false;
        };
        run.engine.PathName = root;
        run.engine.Execute();
        EXPECT_TRUE(run.engine.TreeBusy()) << c.held;
        EXPECT_EQ(busyPath, dir / c.held);
        EXPECT_TRUE(run.reports.empty());
        EXPECT_EQ(RealTimes(root).lastWrite, T2020) << "nothing written while the tree is busy";
    }
    // Once the other run has ended, a waiting run goes on.
    auto held = HoldAsAnotherRun(root, LockMode::Exclusive);
    RealRun run;
    int waits = 0;
    run.engine.OnTreeBusy = [&](const std::string&) {
        if (++waits == 2) {
            held.reset();
        }
        return true;
    };
    run.engine.PathName = root;
    run.engine.Execute();
    EXPECT_GE(waits, 2);
    EXPECT_EQ(RealTimes(root).lastWrite, T2011);
}

// A folder listed under another one, or twice, is part of the same run's tree: it must not wait for itself,
// and it ends as separate runs one after the other would.
TEST(TreeInUse, NestedAndRepeatedFoldersOfOneRunNeverWaitForEachOther) {
    const std::vector<std::vector<std::string>> lists = {
        {"A", "A/sub"}, {"A/sub", "A"}, {"A", "A"}, {"A/sub/deep", "B", "A"}, {"A", "A/../A/sub"}};
    for (const auto& list : lists) {
        TempDir dir;
        SetRealTimes(dir.MakeFile("A/sub/deep/a.txt", "a"), T2011);
        SetRealTimes(dir.MakeFile("A/b.txt", "b"), T2010);
        SetRealTimes(dir.MakeFile("B/c.txt", "c"), T2014);
        for (const char* folder : {"A/sub/deep", "A/sub", "A", "B"}) {
            SetRealTimes(dir / folder, T2020);
        }
        std::string lines;
        for (const std::string& folder : list) {
            lines += dir / folder + "\r\n";
        }
        // A trial remembers what it "wrote" in one line for the next, as the disk does for the real run.
        RealRun trial(true);
        trial.engine.PathName = lines;
        trial.engine.Execute();
        RealRun together;
        together.engine.PathName = lines;
        bool waited = false;
        together.engine.OnTreeBusy = [&](const std::string&) { return !(waited = true); };
        together.engine.Execute();
        EXPECT_FALSE(waited) << lines;
        EXPECT_FALSE(together.engine.TreeBusy()) << lines;
        ASSERT_EQ(trial.reports.size(), together.reports.size()) << lines;
        // A trial knows its writes by path: a folder named by two different paths is the one case it cannot
        // foresee (the programs make every path absolute, "." and ".." resolved, before a run).
        const bool aliased = lines.find("..") != std::string::npos;
        for (std::size_t i = 0; i < trial.reports.size() && !aliased; ++i) {
            EXPECT_EQ(trial.reports[i].TimeStamp, together.reports[i].TimeStamp) << lines << i;
            EXPECT_EQ(trial.reports[i].TimeStampOld, together.reports[i].TimeStampOld) << lines << i;
            EXPECT_EQ(trial.reports[i].Stamped, together.reports[i].Stamped) << lines << i;
        }

        // The same folders again, each in a run of its own.
        for (const char* folder : {"A/sub/deep", "A/sub", "A", "B"}) {
            SetRealTimes(dir / folder, T2020);
        }
        std::vector<TTimeStampedEventArgs> separate;
        for (const std::string& folder : list) {
            RealRun alone;
            alone.engine.PathName = dir / folder;
            alone.engine.Execute();
            separate.insert(separate.end(), alone.reports.begin(), alone.reports.end());
        }
        ASSERT_EQ(together.reports.size(), separate.size()) << lines;
        for (std::size_t i = 0; i < separate.size(); ++i) {
            EXPECT_EQ(together.reports[i].PathName, separate[i].PathName) << lines;
            EXPECT_EQ(together.reports[i].TimeStamp, separate[i].TimeStamp) << lines << separate[i].PathName;
            EXPECT_EQ(together.reports[i].TimeStampOld, separate[i].TimeStampOld) << lines << separate[i].PathName;
            EXPECT_EQ(together.reports[i].Stamped, separate[i].Stamped) << lines << separate[i].PathName;
        }
        EXPECT_EQ(RealTimes(dir / "A").lastWrite, T2011) << lines;
    }
}

// A lock on the folders themselves can be taken by anyone who may read them; it must not stall a run, or any
// user could stop every other user's runs over /home.
TEST(TreeInUse, LocksOnTheFoldersThemselvesDoNotStallARun) {
    TempDir dir;
    const std::string root = dir.MakeFolder("tree/sub");
    SetRealTimes(dir.MakeFile("tree/sub/a.txt", "a"), T2011);
    SetRealTimes(root, T2020);
    std::vector<int> held;
    for (const std::string& folder : {root, dir / "tree", dir.Path()}) {
        held.push_back(open(folder.c_str(), O_RDONLY | O_DIRECTORY));
        ASSERT_EQ(flock(held.back(), LOCK_EX | LOCK_NB), 0) << folder;
    }
    RealRun run;
    run.engine.OnTreeBusy = [](const std::string&) { return false; };
    run.engine.PathName = root;
    run.engine.Execute();
    EXPECT_FALSE(run.engine.TreeBusy());
    EXPECT_EQ(RealTimes(root).lastWrite, T2011);
    for (const int fd : held) {
        close(fd);
    }
}

} // namespace
} // namespace quivet::test
