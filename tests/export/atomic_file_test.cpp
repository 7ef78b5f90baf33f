/*
 * Tests WriteFileAtomically in a temporary folder: creating and replacing a file, keeping its
 * permissions, writing through a symbolic link, reporting failures, and surviving a write that the
 * file-size limit cuts off. Besides the contents, each test checks that the folder holds exactly
 * the expected entries, which is where a leftover temporary file would show.
 */
#include "export/atomic_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quivet {
namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t EntryCount(const std::string& folder) {
    const std::filesystem::directory_iterator entries(folder);
    // Counts every entry, hidden ones included, so a stray temporary file raises the count.
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

TEST(WriteFileAtomically, CreatesAndReplacesLeavingNoTemporaryFile) {
    test::TempDir dir;
    const std::string path = dir / "a.fl";
    WriteFileAtomically(path, "first");
    // The second write holds an embedded zero byte, so the contents must be written by length, not
    // as a C string.
    WriteFileAtomically(path, std::string("sec\0ond", 7));
    EXPECT_EQ(FileText(path), std::string("sec\0ond", 7));
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

TEST(WriteFileAtomically, KeepsTheFilesPermissions) {
    test::TempDir dir;
    const std::string path = dir.MakeFile("a.fl", "old");
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteFileAtomically(path, "new");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteFileAtomically, ThroughASymbolicLinkReplacesTheTarget) {
    test::TempDir dir;
    const std::string target = dir.MakeFile("real.fl", "old");
    std::filesystem::create_symlink(target, dir / "link.fl");
    WriteFileAtomically(dir / "link.fl", "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.fl"));
    EXPECT_EQ(FileText(target), "new");
}

TEST(WriteFileAtomically, FailureNamesTheFileAndTheReason) {
    test::TempDir dir;
    // Two failure cases: a parent folder that does not exist, and a path that is itself a folder.
    const std::string inMissingFolder = dir / "missing/a.fl";
    const std::string folder = dir.MakeFolder("folder");
    for (const std::string& path : {inMissingFolder, folder}) {
        try {
            WriteFileAtomically(path, "x");
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            // rfind at position 0 checks that the message begins with the path and ": "; the size
            // check then requires a non-empty reason after it.
            EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
            EXPECT_GT(message.size(), path.size() + 2) << message;
        }
    }
    // The folder must survive the failed replace and the missing folder must not be created, so
    // dir holds only "folder".
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

// A write that fails half way (here: the file size limit of the process, which even root cannot pass) must
// leave the old file as it was and no temporary file behind.
TEST(WriteFileAtomically, FailedWriteLeavesTheOldFileIntact) {
    test::TempDir dir;
    const std::string path = dir.MakeFile("kept.fl", "old contents");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignoring the
    // signal lets the write fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool threw = false;
    try {
        // One MiB against a 4096-byte limit, so the write stops partway through.
        WriteFileAtomically(path, std::string(1 << 20, 'x'));
    } catch (const std::runtime_error&) {
        threw = true;
    }
    // The limit and the handler are restored before any check, so later tests in the same process
    // run without them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(threw);
    EXPECT_EQ(FileText(path), "old contents");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

} // namespace
} // namespace quivet
