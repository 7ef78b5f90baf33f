/*
 * Runs quivet-cli over the CliTree photo tree, mostly in process through Run, which clears out and
 * err before calling cli::RunCli, and a few times as the built QUIVET_CLI binary through
 * std::system. The tree's folders start at 1500000000, older than every file below them. After a
 * run, a folder's last-write time shows which file dated it, or that nothing was written. The
 * message language is process-wide, so tests that change it set English back.
 */
#include "cli/cli_app.h"
#include "cli/cli_messages.h"
#include "cli_tree.h"
#include "file_text.h"
#include "platform/file_system.h"
#include "settings/option_file.h"
#include "summary_line.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quivet::test {
namespace {

// With b.bak (1640000000) excluded, 2021 takes a.jpg's 1610000000, and the root takes the newer of
// that and note.txt's 1600000000, again 1610000000.
TEST_F(CliTree, RunStampsAndPrintsTheTable) {
    EXPECT_EQ(Run({"--exclude=\\.bak$", root}), 0) << err.str();
    const std::string table = out.str();
    // rfind from position 0 matches only at the start, so this checks that the table opens with
    // its Japanese header row ended by CRLF.
    EXPECT_EQ(table.rfind("結果\tフォルダ名／ファイル名\t更新日時\t元更新日時\t作成日時\t元作成日時\r\n", 0), 0u)
        << table;
    EXPECT_NE(table.find("-\t" + root + "/2021/b.bak\t"), std::string::npos) << table;
    EXPECT_NE(table.find("\t" + root + "/2021\t"), std::string::npos);
    EXPECT_EQ(RealTimes(root + "/2021").lastWrite, FromUnixSeconds(1610000000));
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1610000000));
}

TEST_F(CliTree, TrialWritesNothingAndCsvGoesToTheFile) {
    // The upper-case .CSV ending is enough to get CSV.
    const std::string csv = dir.MakeFolder("out/sub") + "/result.CSV";
    EXPECT_EQ(Run({"--trial", "--output=" + csv, root}), 0) << err.str();
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1500000000));
    const std::string bytes = ReadAll(csv);
    // EF BB BF is the UTF-8 byte order mark, followed by quoted comma-separated cells; the root's
    // row below has an empty result cell.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF\"結果\",\"フォルダ名\"", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("\"\",\"" + root + "\",\""), std::string::npos) << bytes;
    EXPECT_TRUE(out.str().empty());
}

TEST_F(CliTree, NotStampedItemsGiveExitStatusOne) {
    // Creation times cannot be written here, so a creation-only run leaves every folder not stamped.
    EXPECT_EQ(Run({"--last-write=keep", "--creation=newest", root}), 1);
    // The root's row carries '!' for not stamped.
    EXPECT_NE(out.str().find("!\t" + root + "\t"), std::string::npos) << out.str();
    // Every "!" is explained on standard error.
    EXPECT_NE(err.str().find("quivet-cli: " + root + ": creation times cannot be set on this file system\n"),
              std::string::npos)
        << err.str();
}

TEST_F(CliTree, ResultsThatCannotBeWrittenGiveExitStatusThree) {
    // /dev/full takes every write in place and refuses it: the run is done, its results are not.
    EXPECT_EQ(Run({"--output=/dev/full", root}), 3);
    EXPECT_NE(err.str().find("/dev/full"), std::string::npos) << err.str();
    // With no exclude, b.bak's 1640000000 reached the root before the results write failed.
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1640000000)) << "the stamping itself was done";
}

TEST_F(CliTree, SettingsThatCannotBeWrittenCompletelyGiveExitStatusThree) {
    // Here the file name comes as the next argument rather than after '=', and the message carries
    // the system's text for ENOSPC.
    EXPECT_EQ(Run({"--write-settings", "/dev/full", root}), 3);
    EXPECT_NE(err.str().find("/dev/full: " + std::string(std::strerror(ENOSPC))), std::string::npos) << err.str();
}

// A results or settings file that cannot be written as asked stops everything before the run starts, for
// --output as for --write-settings, and is left as it was.
TEST_F(CliTree, UnusableOutputTargetsStopEverythingBeforeTheRun) {
    const std::string readOnly = dir.MakeFile("read-only.tsv", "kept");
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    const std::string dangling = dir / "dangling.tsv";
    std::filesystem::create_symlink(dir / "nowhere/target.tsv", dangling);
    // Opened read-only, this descriptor makes /dev/fd/N a target that exists but cannot be
    // written; it is closed only after every case.
    const int readOnlyDescriptor = open(readOnly.c_str(), O_RDONLY);
    ASSERT_GE(readOnlyDescriptor, 0);
    // For root the permission bits do not stop a write, so the read-only file is reported in the
    // program's own words instead of EACCES's text.
    const struct {
        std::string target;
        std::string reason;
    } cases[] = {
        {readOnly, geteuid() == 0 ? "the file is read-only" : std::strerror(EACCES)},
        {dangling, "is a symbolic link to nothing"},
        {dir / "missing/deeper/out.tsv", "the folder it would go into does not exist"},
        {"/dev/fd/" + std::to_string(readOnlyDescriptor), "not open for writing"},
        {dir.MakeFolder("a folder"), "is a folder"},
    };
    for (const auto& item : cases) {
        // Each target is tried with both options, and each attempt must stop with status 2 and
        // nothing on standard output.
        for (const std::string option : {"--output=", "--write-settings="}) {
            EXPECT_EQ(Run({option + item.target, root}), 2) << option << item.target;
            EXPECT_NE(err.str().find("quivet-cli: " + item.target + ": " + item.reason), std::string::npos)
                << err.str();
            EXPECT_TRUE(out.str().empty()) << out.str();
        }
    }
    close(readOnlyDescriptor);
    // The tree, the read-only file and the dangling link are left as they were, and no folder on
    // either missing path was created.
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1500000000)) << "the run never started";
    EXPECT_EQ(ReadAll(readOnly), "kept");
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// Names are bytes to the file system and text in the results: the run dates the folders by their real names,
// and the rows show the bytes that are not UTF-8 as U+FFFD, which standard error mentions once.
TEST_F(CliTree, NamesThatAreNotUtf8AreShownWithReplacementCharacters) {
    const std::string latin1 = dir.MakeFile("photos/caf\xE9/a.jpg", "latin-1");
    const std::string bytes = dir.MakeFile("photos/2021/\xFF\xFE/b.jpg", "bytes");
    // Each file gets its own time, so each folder's date afterwards shows it was found under its
    // real byte name.
    SetRealTimes(latin1, FromUnixSeconds(1610000000));
    SetRealTimes(bytes, FromUnixSeconds(1620000000));
    struct Case {
        InterfaceLanguage language;
        const char* notice;
    } cases[] = {
        {InterfaceLanguage::English,
         "quivet-cli: some names are not valid UTF-8: in the results each such byte is shown as U+FFFD\n"},
        {InterfaceLanguage::Japanese, "quivet-cli: UTF-8 として正しくない名前があります: 結果では、そのバイトを 1 "
                                      "つずつ U+FFFD で表しています\n"},
    };
    for (const Case& c : cases) {
        cli::SetMessageLanguage(c.language);
        EXPECT_EQ(Run({root}), 0) << err.str();
        // BeforeSummary keeps what precedes the summary line; an exact match means the notice
        // appears once and alone.
        EXPECT_EQ(BeforeSummary(err.str()), c.notice);
        // EF BF BD is U+FFFD in UTF-8, one per stray byte, so the two-byte name shows two.
        EXPECT_NE(out.str().find("\r\n\t" + root + "/caf\xEF\xBF\xBD\t"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("\r\n\t" + root + "/2021/\xEF\xBF\xBD\xEF\xBF\xBD\t"), std::string::npos) << out.str();
    }
    cli::SetMessageLanguage(InterfaceLanguage::English);
    EXPECT_EQ(RealTimes(root + "/caf\xE9").lastWrite, FromUnixSeconds(1610000000));
    EXPECT_EQ(RealTimes(root + "/2021/\xFF\xFE").lastWrite, FromUnixSeconds(1620000000));
}

TEST_F(CliTree, StopAndBusyTreeStatuses) {
    // A stop request holding SIGTERM gives status 143, 128 plus signal 15, and no folder is dated;
    // it is reset so later runs go ahead.
    cli::StopRequest().store(SIGTERM);
    EXPECT_EQ(Run({root}), 143) << err.str();
    cli::StopRequest().store(0);
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1500000000));

    // Another run holds the tree.
    auto folder = SystemFileSystem().OpenFolder(root);
    // Holding an exclusive lock on the root makes the tree busy; with --no-wait the run ends at
    // once with status 2.
    auto held = folder->TryLock(LockMode::Exclusive);
    ASSERT_TRUE(held);
    EXPECT_EQ(Run({"--no-wait", root}), 2);
    EXPECT_NE(err.str().find(root + ": another run is dating this tree"), std::string::npos) << err.str();
    held.reset();
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1500000000));

    // A folder and one inside it, in one run, are one tree: the run does not wait for itself.
    EXPECT_EQ(Run({"--no-wait", root, root + "/2021", root}), 0) << err.str();
    // With the tree free and nothing excluded, the root ends at b.bak's 1640000000.
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1640000000));
}

// The journal a run writes changes its folder while the run goes: dated, it would give every folder above it
// "now" at every run over the home folder.
TEST_F(CliTree, TheJournalsFolderIsNotPartOfTheRun) {
    const std::string home = dir.MakeFolder("home");
    SetRealTimes(dir.MakeFile("home/.local/share/other/x", "x"), FromUnixSeconds(1400000000));
    SetRealTimes(dir.MakeFile("home/docs/a.txt", "a"), FromUnixSeconds(1610000000));
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    // XDG_DATA_HOME points inside home so the journals folder lies in the tree being dated; the
    // old value is restored, or the variable removed, afterwards.
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    const int status = Run({"--include-special", home});
    const int second = Run({"--include-special", home});
    before ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(second, 0) << err.str();
    // .local/share keeps other/x's 1400000000, and home takes docs/a.txt's 1610000000; a journal's
    // write time would have reached both.
    EXPECT_EQ(RealTimes(home + "/.local/share").lastWrite, FromUnixSeconds(1400000000));
    EXPECT_EQ(RealTimes(home).lastWrite, FromUnixSeconds(1610000000));
    EXPECT_EQ(out.str().find("/quivet/journals"), std::string::npos) << out.str();
}

// Each case must give status 2 and a message containing its text; the dates cover an impossible
// day and years on each side of the DOS range.
TEST_F(CliTree, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus", root}, "unknown option --bogus"},
        {{"--exclude=(a", root}, "missing closing parenthesis"},
        {{dir / "missing"}, "folder not found"},
        {{}, "no folder"},
        {{"--last-write=latest", root}, "newest, oldest or keep"},
        {{"--max-size=ten", root}, "whole number"},
        {{"--settings", dir / "none.fl", root}, "none.fl"},
        {{"--empty-folders=2021/02/30", root}, "yyyy/MM/dd"},
        {{"--empty-folders=1601/01/01", root}, "outside 1980/01/01 to 2107/12/31"},
        {{"--empty-folders=2108/01/01", root}, "outside 1980/01/01 to 2107/12/31"},
        {{dir / "photos/note.txt"}, "note.txt: not a folder"},
        {{"--ignore-future=0", root}, "whole number from 1 to 3650"},
        {{"--ignore-future=3651", root}, "whole number from 1 to 3650"},
        {{"--undo"}, "a file name is missing"},
        {{"--undo", dir / "none.journal"}, "none.journal"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), 2) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

// Messages and the usage text follow the language, while the results header stays Japanese in
// both.
TEST_F(CliTree, MessagesFollowTheLanguageWhileResultsStayJapanese) {
    struct Case {
        InterfaceLanguage language;
        const char* unknownOption;
        const char* usage;
    } cases[] = {
        {InterfaceLanguage::English, "quivet-cli: unknown option --bogus\n(quivet-cli --help shows the usage)\n",
         "usage: quivet-cli [options] FOLDER..."},
        {InterfaceLanguage::Japanese,
         "quivet-cli: 不明なオプションです: --bogus\n(使い方は quivet-cli --help で表示されます)\n",
         "使い方: quivet-cli [オプション] フォルダ..."},
    };
    for (const Case& c : cases) {
        cli::SetMessageLanguage(c.language);
        EXPECT_EQ(Run({"--bogus", root}), 2);
        // All of standard error is matched, so the help hint must follow the message and nothing
        // else.
        EXPECT_EQ(err.str(), c.unknownOption);
        EXPECT_EQ(Run({"--help"}), 0);
        EXPECT_EQ(out.str().rfind(c.usage, 0), 0u) << out.str();
        EXPECT_EQ(Run({"--trial", root}), 0) << err.str();
        EXPECT_EQ(out.str().rfind("結果\tフォルダ名", 0), 0u) << out.str();
    }
    cli::SetMessageLanguage(InterfaceLanguage::English);
}

TEST_F(CliTree, FutureGuardLeavesOutA2099File) {
    const std::string future = dir.MakeFile("photos/2021/clock.jpg", "c");
    const FileTime y2099 = FromUnixSeconds(4070908800);
    SetRealTimes(future, y2099);
    // Creating clock.jpg changed 2021's time, so it is set back to the set-up value.
    SetRealTimes(root + "/2021", FromUnixSeconds(1500000000));
    // The bare --ignore-future leaves clock.jpg out with '-', so 2021 and the root take b.bak's
    // 1640000000; the plain run after it lets the future time reach both.
    EXPECT_EQ(Run({"--ignore-future", root}), 0) << err.str();
    EXPECT_NE(out.str().find("-\t" + future + "\t"), std::string::npos) << out.str();
    EXPECT_EQ(RealTimes(root + "/2021").lastWrite, FromUnixSeconds(1640000000));
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1640000000));
    EXPECT_EQ(Run({root}), 0) << err.str();
    EXPECT_EQ(RealTimes(root + "/2021").lastWrite, y2099);
    EXPECT_EQ(RealTimes(root).lastWrite, y2099);

    const std::string settings = dir / "future.fl";
    EXPECT_EQ(Run({"--write-settings", settings, "--ignore-future=5", root}), 0) << err.str();
    const TQuivetOption written = ReadOptionFile(settings);
    EXPECT_TRUE(written.IgnoreFutureDates);
    EXPECT_EQ(written.FutureDateDays, 5);
}

TEST_F(CliTree, SettingsWrittenThenUsed) {
    const std::string settings = dir / "run.fl";
    EXPECT_EQ(Run({"--write-settings", settings, "--trial", "--exclude=\\.bak$", "--to-root", root}), 0) << err.str();
    const TQuivetOption written = ReadOptionFile(settings);
    EXPECT_TRUE(written.IgnoreExcludePath);
    EXPECT_TRUE(written.UpdateToRoot);
    // The folder is stored in the file, which lets the next runs name none.
    EXPECT_TRUE(written.IsFolderList);
    EXPECT_EQ(Run({"--settings", settings}), 0) << err.str();
    EXPECT_NE(out.str().find("-\t" + root + "/2021/b.bak"), std::string::npos) << out.str();
    // Adding --last-write=oldest beside the file keeps its trial flag, so nothing is written.
    EXPECT_EQ(Run({"--settings=" + settings, "--last-write=oldest", "--no-progress"}), 0) << err.str();
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1500000000)) << "the trial run of the file stays a trial";
}

// Folder names with quotes, commas, line breaks and stray bytes, read back by Python's csv module: each row has
// its six cells and its name as on disk (stray bytes as U+FFFD).
TEST_F(CliTree, CsvReadsBackThroughAStandardCsvReader) {
    // A nonzero status means python3 cannot be run, and the test is skipped.
    if (std::system("python3 -c '' 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs python3";
    }
    const std::vector<std::string> names = {"quo\"te",          "\"",        "\"x\",\"y\"", "a,b", "line\nbreak",
                                            "carriage\rreturn", "tab\there", "caf\xE9"};
    for (const std::string& name : names) {
        dir.MakeFile("photos/" + name + "/file", "x");
    }
    const std::string csv = dir / "r.csv";
    ASSERT_EQ(Run({"--trial", "--output=" + csv, root}), 0) << err.str();
    // The script prints each row's cell count and the hex of its second cell after an 'x', so any
    // bytes come back as two whitespace-free words per row.
    const std::string script =
        dir.MakeFile("read.py", "import csv, sys\n"
                                "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                "    for row in csv.reader(f):\n"
                                "        print(len(row), 'x' + (row[1] if len(row) > 1 else '').encode().hex())\n");
    const std::string rows = dir / "rows.txt";
    ASSERT_EQ(std::system(("python3 " + script + " " + csv + " >" + rows).c_str()), 0);
    std::ifstream in(rows);
    std::set<std::string> paths;
    int cells = 0;
    std::string hex;
    while (in >> cells >> hex) {
        const std::string path = FromHex(hex.substr(1)); // after its "x", which keeps an empty cell a word
        EXPECT_EQ(cells, 6) << path;
        paths.insert(path);
    }
    for (std::string name : names) {
        if (name == "caf\xE9") {
            name = "caf\xEF\xBF\xBD";
        }
        EXPECT_EQ(paths.count(root + "/" + name), 1u) << name;
    }
    EXPECT_GT(paths.size(), names.size()) << "the header and the rest of the tree besides";
}

// `--output=/dev/stdout >> log` (or /dev/stderr and `2>>`) adds the results to the log the shell opened: the log
// keeps what it held and stays the same file.
TEST_F(CliTree, OutputThroughAShellsAppendingRedirectionAddsToTheLog) {
    const struct {
        const char* target;
        const char* redirection;
    } cases[] = {{"/dev/stdout", ">>"}, {"/dev/stderr", "2>>"}};
    for (const auto& c : cases) {
        const std::string log = dir.MakeFile("log.txt", "earlier line\n");
        // The inode before the run is compared with the one after, so a replaced log would show.
        struct stat before {};
        ASSERT_EQ(stat(log.c_str(), &before), 0);
        // The shell opens the log for appending, and --output names the standard stream that
        // points at it.
        const std::string command = std::string(QUIVET_CLI) + " --trial --no-progress --output=" + c.target + " " +
                                    root + " " + c.redirection + log;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.target;
        const std::string text = ReadAll(log);
        // The results follow the earlier line, starting with the byte order mark and the
        // tab-separated header.
        EXPECT_EQ(text.rfind("earlier line\n\xEF\xBB\xBF結果\t", 0), 0u) << text;
        EXPECT_NE(text.find("\t" + root + "/2021\t"), std::string::npos) << text;
        struct stat after {};
        ASSERT_EQ(stat(log.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the log was replaced";
    }
}

TEST_F(CliTree, RealBinaryEndToEnd) {
    const std::string csv = dir / "r.csv";
    const std::string command =
        std::string(QUIVET_CLI) + " --no-progress --output=" + csv + " " + root + " 2>" + (dir / "err.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(dir / "err.txt");
    EXPECT_NE(ReadAll(csv).find(root + "/2021"), std::string::npos);
    const int missing = std::system((std::string(QUIVET_CLI) + " " + (dir / "nope") + " 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(missing), 2);
}

} // namespace
} // namespace quivet::test
