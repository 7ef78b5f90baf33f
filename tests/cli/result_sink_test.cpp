/*
 * Drives ResultSink over a FIFO, the standard output stream, a spool under TMPDIR, and targets
 * that fail. The sink takes rows through Add and writes the whole table on Finish. Added rows wait
 * in a spool file, so nothing reaches the target before Finish. A named file gets a byte-order
 * mark before its header, and a stream does not. Each failure is thrown as OutputError, whose
 * message begins with the target's name or "standard output", or names the spool and its system
 * error.
 */
#include "cli/result_sink.h"

#include "file_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

namespace quivet::cli {
namespace {

using test::ReadAll;

// A stamped row with one time and three empty time columns; i gives each folder a distinct name.
ResultRow Row(int i) {
    return {"/photos/folder " + std::to_string(i), {"2021/01/01 00:00:00", "", "", ""}, ResultMark::Stamped};
}

constexpr int kRows = 5000;

void AddRows(ResultSink& sink) {
    for (int i = 0; i < kRows; ++i) {
        sink.Add(Row(i), false);
    }
}

std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ResultSink, FifoReaderGetsEveryRow) {
    test::TempDir dir;
    const std::string fifo = dir / "rows.tsv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ostringstream out;
    ResultSink sink(fifo, out);
    AddRows(sink);
    // The reader starts only after every row is added. Opening a FIFO for writing blocks until a
    // reader opens it, so the rows must wait in the spool. Finish then writes them while the
    // reader drains the pipe.
    auto reader = std::async(std::launch::async, [&] { return ReadAll(fifo); });
    sink.Finish();
    const std::string text = reader.get();
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF結果\t", 0), 0u);
    EXPECT_EQ(LineCount(text), kRows + 1u);
    EXPECT_NE(text.find("\t/photos/folder 4999\t"), std::string::npos);
    // The FIFO is written through, not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(out.str().empty());
}

TEST(ResultSink, DashMeansTheStandardOutputStream) {
    test::TempDir dir;
    const auto previous = std::filesystem::current_path();
    // Working in the temporary folder shows that "-" creates no file of that name. The block ends
    // the sink before the old folder is restored.
    std::filesystem::current_path(dir.Path());
    std::ostringstream out;
    {
        ResultSink sink(std::string("-"), out);
        AddRows(sink);
        sink.Finish();
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(out.str().rfind("結果\tフォルダ名\t", 0), 0u); // TSV without a byte-order mark
    EXPECT_EQ(LineCount(out.str()), kRows + 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "-"));
}

TEST(ResultSink, SpoolFollowsTmpdir) {
    test::TempDir dir;
    const std::string spoolFolder = dir.MakeFolder("spool");
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("TMPDIR", (dir / "missing").c_str(), 1);
    std::ostringstream out;
    try {
        ResultSink sink(std::nullopt, out);
        ADD_FAILURE() << "a spool in a missing folder";
    } catch (const OutputError& error) {
        EXPECT_NE(std::string(error.what()).find(dir / "missing"), std::string::npos) << error.what();
    }
    ::setenv("TMPDIR", spoolFolder.c_str(), 1);
    {
        ResultSink sink(std::nullopt, out);
        AddRows(sink);
        sink.Finish();
    }
    // Restores TMPDIR, or removes it if it was unset before.
    saved != nullptr ? ::setenv("TMPDIR", previous.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_EQ(LineCount(out.str()), kRows + 1u);
    EXPECT_TRUE(std::filesystem::is_empty(spoolFolder)); // the spool leaves nothing behind
}

// /dev/full takes no byte: a spool that fills up must stop the rows with a message and keep failing at the end,
// and the output file must not appear as if it were complete.
TEST(ResultSink, FullSpoolFailsAndWritesNoFile) {
    test::TempDir dir;
    std::FILE* full = std::fopen("/dev/full", "w+b");
    ASSERT_NE(full, nullptr);
    std::ostringstream out;
    // The spool is /dev/full, where every write fails with ENOSPC. Buffering can let the first
    // rows through, so the failure is awaited across all the rows.
    ResultSink sink(dir / "out.csv", out, full);
    bool addFailed = false;
    try {
        AddRows(sink);
    } catch (const OutputError& error) {
        addFailed = true;
        EXPECT_NE(std::string(error.what()).find(std::strerror(ENOSPC)), std::string::npos) << error.what();
    }
    EXPECT_TRUE(addFailed);
    EXPECT_THROW(sink.Finish(), OutputError);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.csv"));
}

TEST(ResultSink, FailedOutputNamesTheFile) {
    test::TempDir dir;
    const std::string blocker = dir.MakeFile("blocker", "a file where a folder would be");
    // Rows still go to the spool, so only Finish meets the target. The target is either /dev/full
    // or a path below a regular file, where no file can be created.
    for (const std::string& target : {std::string("/dev/full"), blocker + "/out.tsv"}) {
        std::ostringstream out;
        ResultSink sink(target, out);
        AddRows(sink);
        try {
            sink.Finish();
            ADD_FAILURE() << "no error for " << target;
        } catch (const OutputError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(target + ": ", 0), 0u) << error.what();
        }
    }
}

TEST(ResultSink, FailedStandardOutputIsReported) {
    std::ofstream full("/dev/full", std::ios::binary);
    ASSERT_TRUE(full.is_open());
    ResultSink sink(std::nullopt, full);
    AddRows(sink);
    try {
        sink.Finish();
        ADD_FAILURE() << "no error";
    } catch (const OutputError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("standard output: ", 0), 0u) << error.what();
    }
}

// The whole program with its spool on a tiny file system of its own (a private mount namespace): the run
// must end with a message naming the spool and a failure status, and leave no result file.
TEST(ResultSink, TinyTmpdirFailsTheRun) {
    // Needs root to mount a tmpfs, and unshare(1) to keep that mount in a namespace of its own.
    if (::geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs root and unshare(1) for a private tmpfs";
    }
    test::TempDir dir;
    // Three hundred paths of more than fifty bytes each come to far more than the 4 KiB tmpfs
    // holds.
    for (int i = 0; i < 300; ++i) {
        dir.MakeFile("tree/folder with a long name to fill the spool quickly " + std::to_string(i) + "/file", "x");
    }
    const std::string spool = dir.MakeFolder("spool");
    const std::string command = "unshare -m sh -c 'mount -t tmpfs -o size=4k tmpfs " + spool + " && TMPDIR=" + spool +
                                " " + QUIVET_CLI + " --trial --no-progress --output=" + (dir / "out.tsv") + " " +
                                (dir / "tree") + "' 2>" + (dir / "err.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Status 3 is the status the run must end with when its spool fills.
    EXPECT_EQ(WEXITSTATUS(status), 3);
    const std::string errors = ReadAll(dir / "err.txt");
    EXPECT_NE(errors.find(spool), std::string::npos) << errors;
    EXPECT_NE(errors.find(std::strerror(ENOSPC)), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tsv"));
}

} // namespace
} // namespace quivet::cli
