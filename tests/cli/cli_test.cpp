#include "cli/cli_app.h"
#include "cli/cli_messages.h"
#include "file_text.h"
#include "files/option_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quivet::test {
namespace {

struct CliTree : ::testing::Test {
    TempDir dir;
    std::string root;
    std::ostringstream out;
    std::ostringstream err;

    void SetUp() override {
        root = dir.MakeFolder("photos");
        SetRealTimes(dir.MakeFile("photos/2021/a.jpg", "a"), FromUnixSeconds(1610000000));
        SetRealTimes(dir.MakeFile("photos/2021/b.bak", "b"), FromUnixSeconds(1640000000));
        SetRealTimes(dir.MakeFile("photos/note.txt", "n"), FromUnixSeconds(1600000000));
        SetRealTimes(root + "/2021", FromUnixSeconds(1500000000));
        SetRealTimes(root, FromUnixSeconds(1500000000));
    }

    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        return cli::RunCli(args, out, err);
    }
};

TEST_F(CliTree, RunStampsAndPrintsTheTable) {
    EXPECT_EQ(Run({"--exclude=\\.bak$", root}), 0) << err.str();
    const std::string table = out.str();
    EXPECT_EQ(table.rfind("結果\tフォルダ名／ファイル名\t更新日時\t元更新日時\t作成日時\t元作成日時\r\n", 0), 0u)
        << table;
    EXPECT_NE(table.find("-\t" + root + "/2021/b.bak\t"), std::string::npos) << table;
    EXPECT_NE(table.find("\t" + root + "/2021\t"), std::string::npos);
    EXPECT_EQ(RealTimes(root + "/2021").lastWrite, FromUnixSeconds(1610000000));
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1610000000));
}

TEST_F(CliTree, TrialWritesNothingAndCsvGoesToTheFile) {
    const std::string csv = dir / "out/sub/result.CSV";
    EXPECT_EQ(Run({"--trial", "--output=" + csv, root}), 0) << err.str();
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1500000000));
    const std::string bytes = ReadAll(csv);
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF\"結果\",\"フォルダ名\"", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("\"\",\"" + root + "\",\""), std::string::npos) << bytes;
    EXPECT_TRUE(out.str().empty());
}

TEST_F(CliTree, NotStampedItemsGiveExitStatusOne) {
    // Creation times cannot be written here, so a creation-only run leaves every folder not stamped.
    EXPECT_EQ(Run({"--last-write=keep", "--creation=newest", root}), 1);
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
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1640000000)) << "the stamping itself was done";
}

TEST_F(CliTree, StopAndBusyTreeStatuses) {
    cli::StopRequest().store(SIGTERM);
    EXPECT_EQ(Run({root}), 143) << err.str();
    cli::StopRequest().store(0);
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1500000000));

    const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Run({"--no-wait", root}), 2);
    EXPECT_NE(err.str().find(root + ": another run is dating this tree"), std::string::npos) << err.str();
    close(fd);
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1500000000));
}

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
    SetRealTimes(root + "/2021", FromUnixSeconds(1500000000));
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
    EXPECT_TRUE(written.IsFolderList);
    EXPECT_EQ(Run({"--settings", settings}), 0) << err.str();
    EXPECT_NE(out.str().find("-\t" + root + "/2021/b.bak"), std::string::npos) << out.str();
    EXPECT_EQ(Run({"--settings=" + settings, "--last-write=oldest", "--no-progress"}), 0) << err.str();
    EXPECT_EQ(RealTimes(root).lastWrite, FromUnixSeconds(1500000000)) << "the trial run of the file stays a trial";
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
