// Undo on real trees: a run and its undo give every item its times back to the nanosecond, an item changed
// since the run is kept, and the journal of a run killed midway or cut short undoes what the run did.
#include "cli/cli_app.h"
#include "folder_chain.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quivet::test {
namespace {

struct Exact {
    timespec write{};
    timespec access{};
    bool operator==(const Exact& o) const {
        return write.tv_sec == o.write.tv_sec && write.tv_nsec == o.write.tv_nsec && access.tv_sec == o.access.tv_sec &&
               access.tv_nsec == o.access.tv_nsec;
    }
};

Exact ExactOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return {st.st_mtim, st.st_atim};
}

void SetExact(const std::string& path, long long seconds, long nanoseconds) {
    const timespec ts[2] = {{seconds + 7, nanoseconds / 3}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), ts, AT_SYMLINK_NOFOLLOW), 0) << path;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `folders` folders of `files` files each below `root`, every time with its own nanoseconds; folders dated
// before their files, so a run changes every one of them.
std::vector<std::string> BuildTree(const TempDir& dir, const std::string& root, int folders, int files) {
    std::vector<std::string> paths{dir.MakeFolder(root)};
    for (int f = 0; f < folders; ++f) {
        const std::string folder = root + "/d" + std::to_string(f);
        paths.push_back(dir.MakeFolder(folder));
        for (int i = 0; i < files; ++i) {
            paths.push_back(dir.MakeFile(folder + "/f" + std::to_string(i), "x"));
            SetExact(paths.back(), 1500000000 + f * 1000 + i, (f * 7919L + i * 104729L) % 1000000000);
        }
        SetExact(paths[paths.size() - static_cast<std::size_t>(files) - 1], 1400000000 + f, f * 12345L + 1);
    }
    SetExact(paths.front(), 1300000000, 999999999);
    return paths;
}

std::map<std::string, Exact> Snapshot(const std::vector<std::string>& paths) {
    std::map<std::string, Exact> times;
    for (const std::string& path : paths) {
        times[path] = ExactOf(path);
    }
    return times;
}

std::size_t Differences(const std::map<std::string, Exact>& a, const std::map<std::string, Exact>& b) {
    std::size_t count = 0;
    for (const auto& [path, times] : a) {
        count += b.at(path) == times ? 0 : 1;
    }
    return count;
}

struct UndoTree : ::testing::Test {
    TempDir dir;
    std::ostringstream out;
    std::ostringstream err;

    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        return cli::RunCli(args, out, err);
    }
};

TEST_F(UndoTree, TenThousandEntriesComeBackToTheNanosecondAndATouchedFolderIsKept) {
    const std::vector<std::string> paths = BuildTree(dir, "tree", 100, 99);
    ASSERT_EQ(paths.size(), 10001u);
    const std::map<std::string, Exact> before = Snapshot(paths);
    const std::string journal = dir / "first.journal";

    ASSERT_EQ(Run({"--journal", journal, "--output=" + (dir / "run.tsv"), dir / "tree"}), 0) << err.str();
    EXPECT_EQ(Differences(before, Snapshot(paths)), 101u); // every folder changed, no file
    EXPECT_EQ(Run({"--undo", journal, "--trial"}), 0) << err.str();
    EXPECT_EQ(Differences(before, Snapshot(paths)), 101u); // a trial undoes nothing
    EXPECT_NE(err.str().find("would restore 101, kept 0, failed 0 of 101 items"), std::string::npos) << err.str();

    ASSERT_EQ(Run({"--undo", journal}), 0) << err.str();
    EXPECT_EQ(Differences(before, Snapshot(paths)), 0u);
    EXPECT_NE(out.str().find("\t" + (dir / "tree/d42") + "\t"), std::string::npos);

    // A folder touched after the run keeps its new time; every other item goes back.
    const std::string second = dir / "second.journal";
    ASSERT_EQ(Run({"--journal", second, "--output=" + (dir / "run2.tsv"), dir / "tree"}), 0) << err.str();
    const std::string touched = dir / "tree/d42";
    SetExact(touched, 1700000000, 5);
    const Exact touchedTimes = ExactOf(touched);
    EXPECT_EQ(Run({"--undo", second}), 1);
    EXPECT_NE(err.str().find("quivet-cli: " + touched + ": changed after the run: left as it is\n"), std::string::npos)
        << err.str();
    EXPECT_NE(out.str().find("!\t" + touched + "\t"), std::string::npos) << out.str();
    EXPECT_TRUE(ExactOf(touched) == touchedTimes);
    std::map<std::string, Exact> expected = before;
    expected[touched] = touchedTimes;
    EXPECT_EQ(Differences(expected, Snapshot(paths)), 0u);
}

TEST_F(UndoTree, AKilledRunsJournalUndoesWhatTheRunDid) {
    const std::vector<std::string> paths = BuildTree(dir, "big", 4000, 1);
    const std::map<std::string, Exact> before = Snapshot(paths);
    const std::string journal = dir / "killed.journal";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execl(QUIVET_CLI, QUIVET_CLI, "--journal", journal.c_str(), (dir / "big").c_str(), nullptr);
        _exit(127);
    }
    // Killed once it has journalled some hundred items, without a chance to end its journal (the journal's
    // space is allocated ahead, so its size says nothing: its lines are counted).
    for (int wait = 0; wait < 20000; ++wait) {
        const std::string written = ReadAll(journal);
        if (std::count(written.begin(), written.end(), '\n') > 100) {
            break;
        }
        usleep(500);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::size_t changed = Differences(before, Snapshot(paths));
    EXPECT_GT(changed, 0u);

    const int undone = Run({"--undo", journal});
    if (WIFSIGNALED(status)) {
        EXPECT_NE(err.str().find("the run did not end normally"), std::string::npos) << err.str();
    }
    EXPECT_EQ(undone, 0) << err.str();
    EXPECT_EQ(Differences(before, Snapshot(paths)), 0u) << changed << " items had changed";
}

TEST_F(UndoTree, ACutShortJournalUndoesItsCompleteLines) {
    const std::vector<std::string> paths = BuildTree(dir, "t", 5, 2);
    const std::map<std::string, Exact> before = Snapshot(paths);
    const std::string journal = dir / "cut.journal";
    ASSERT_EQ(Run({"--journal", journal, "--output=" + (dir / "run.tsv"), dir / "t"}), 0) << err.str();
    std::string bytes = ReadAll(journal);
    bytes.resize(bytes.rfind("\nended") - 10); // inside the last entry, the top folder's
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;

    EXPECT_EQ(Run({"--undo", journal}), 0) << err.str();
    EXPECT_NE(err.str().find("the last line is incomplete"), std::string::npos) << err.str();
    std::map<std::string, Exact> expected = before;
    expected[dir / "t"] = ExactOf(dir / "t");
    EXPECT_FALSE(expected[dir / "t"] == before.at(dir / "t"));
    EXPECT_EQ(Differences(expected, Snapshot(paths)), 0u);

    std::ofstream(journal, std::ios::binary | std::ios::trunc) << "not a journal\n";
    EXPECT_EQ(Run({"--undo", journal}), 2);
    EXPECT_NE(err.str().find(journal + ": not an undo journal of quivet"), std::string::npos) << err.str();
}

TEST_F(UndoTree, TheJournalIsNeverAnExistingFileAndTheDefaultOnesArePrivate) {
    BuildTree(dir, "t", 2, 1);
    const std::string existing = dir.MakeFile("existing.journal", "keep me");
    const std::string link = dir / "link.journal";
    ASSERT_EQ(symlink((dir / "target.journal").c_str(), link.c_str()), 0);
    const Exact top = ExactOf(dir / "t");
    for (const std::string& target : {existing, link, dir / "missing/folder/x.journal"}) {
        EXPECT_EQ(Run({"--journal", target, dir / "t"}), 2) << target;
        EXPECT_NE(err.str().find("cannot create the undo journal"), std::string::npos) << err.str();
        EXPECT_TRUE(ExactOf(dir / "t") == top) << "a run without a journal wrote";
    }
    EXPECT_EQ(ReadAll(existing), "keep me");
    EXPECT_NE(access((dir / "target.journal").c_str(), F_OK), 0);

    // The default place: a private folder in the user's data folder, the newest 20 journals kept.
    const std::string data = dir / "data";
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const std::string folder = data + "/quivet/journals";
    const int first = Run({dir / "t"});
    for (int i = 0; i < 21; ++i) {
        dir.MakeFile("data/quivet/journals/run-20000101-0000" + std::to_string(10 + i) + "-00.journal", "");
    }
    SetExact(dir / "t", 1000000000, 0); // so the second run changes something too
    const int second = Run({dir / "t"});
    if (saved) {
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    ASSERT_EQ(first, 0) << err.str();
    ASSERT_EQ(second, 0) << err.str();
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
        ASSERT_EQ(lstat(entry.path().c_str(), &st), 0);
        if (!names.back().starts_with("run-2000")) {
            EXPECT_EQ(st.st_mode & 0777, 0600u) << names.back();
        }
    }
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names.front(), "run-20000101-000013-00.journal"); // the oldest three went
    EXPECT_FALSE(names.back().starts_with("run-2000")) << names.back();
}

// A run over a folder reached through a link notes the real paths, so its undo needs to follow no link.
TEST_F(UndoTree, ARunThroughALinkedFolderIsUndoneByItsRealPaths) {
    const std::vector<std::string> paths = BuildTree(dir, "real/tree", 3, 2);
    const std::map<std::string, Exact> before = Snapshot(paths);
    ASSERT_EQ(symlink((dir / "real").c_str(), (dir / "via").c_str()), 0);
    const std::string journal = dir / "linked.journal";
    ASSERT_EQ(Run({"--journal", journal, "--output=/dev/null", dir / "via/tree"}), 0) << err.str();
    EXPECT_EQ(Differences(before, Snapshot(paths)), 4u);
    EXPECT_NE(ReadAll(journal).find(" " + (dir / "real/tree/d1") + "\n"), std::string::npos) << ReadAll(journal);
    EXPECT_EQ(Run({"--undo", journal, "--output=/dev/null"}), 0) << err.str();
    EXPECT_EQ(Differences(before, Snapshot(paths)), 0u);
}

// Runs reach such paths through descriptors; undo must too.
TEST_F(UndoTree, AnUndoOfATreeDeeperThanThePathLimitRestoresEveryItem) {
    const int top = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(top, 0);
    const int bottom = MakeFolderChain(top, 2000, "dd"); // 6 000 bytes below the top
    const int file = openat(bottom, "f.txt", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    const timespec newest[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(futimens(file, newest), 0);
    close(file);
    close(bottom);
    const std::string journal = dir / "deep.journal";
    ASSERT_EQ(Run({"--journal", journal, "--output=/dev/null", dir / "dd"}), 0) << err.str().substr(0, 500);
    struct stat st {};
    ASSERT_EQ(fstatat(top, "dd", &st, 0), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1600000000);

    EXPECT_EQ(Run({"--undo", journal, "--output=/dev/null"}), 0) << err.str().substr(0, 500);
    EXPECT_NE(err.str().find("restored 2000, kept 0, failed 0 of 2000 items"), std::string::npos)
        << err.str().substr(0, 500);
    ASSERT_EQ(fstatat(top, "dd", &st, 0), 0);
    EXPECT_NE(st.st_mtim.tv_sec, 1600000000);
    // The tree is taken away by descriptors too.
    EXPECT_EQ(std::system(("rm -rf " + (dir / "dd")).c_str()), 0);
    close(top);
}

// A journal written by another user's run names paths that user may change before root undoes it: a folder on
// the way swapped for a link to a tree of root's must not lead undo there.
TEST_F(UndoTree, UndoAsRootFollowsNoLinkPlantedInAJournalledPath) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to undo an ordinary user's journal as root";
    }
    chmod(dir.Path().c_str(), 0755);
    dir.MakeFolder("home");
    BuildTree(dir, "home/tree", 3, 2);
    const std::vector<std::string> rootOwned = BuildTree(dir, "root-owned", 3, 2);
    ASSERT_EQ(std::system(("chown -R 65534:65534 " + (dir / "home")).c_str()), 0);
    const std::string journal = dir / "home/run.journal";
    const pid_t child = fork();
    if (child == 0) { // the run, as the user
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(90);
        }
        std::ostringstream childOut;
        std::ostringstream childErr;
        _exit(cli::RunCli({"--journal", journal, "--output=/dev/null", dir / "home/tree"}, childOut, childErr));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // The user puts a link to root's tree where the journalled folder was, root's folders given the very times
    // the run wrote: only the link stands between undo and them.
    ASSERT_EQ(std::rename((dir / "home/tree").c_str(), (dir / "home/tree.moved").c_str()), 0);
    ASSERT_EQ(symlink((dir / "root-owned").c_str(), (dir / "home/tree").c_str()), 0);
    for (const std::string folder : {"/d0", "/d1", "/d2", ""}) {
        const std::string copy = "touch -r " + (dir / "home/tree.moved") + folder + " " + (dir / "root-owned") + folder;
        ASSERT_EQ(std::system(copy.c_str()), 0);
    }
    const std::map<std::string, Exact> planted = Snapshot(rootOwned);

    EXPECT_EQ(Run({"--undo", journal, "--output=/dev/null"}), 1);
    EXPECT_NE(err.str().find(dir / "home/tree/d1: its path now passes through a symbolic link"), std::string::npos)
        << err.str();
    EXPECT_EQ(Differences(planted, Snapshot(rootOwned)), 0u) << "undo wrote through the link";
}

} // namespace
} // namespace quivet::test
