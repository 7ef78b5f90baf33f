/*
 * Exercises WriteOutputFile against several kinds of target: a regular file, which must be
 * replaced by a new inode that keeps the old permissions and leaves no temporary entry behind;
 * FIFOs, a symlink to one, a device node and a Unix socket, which must be written through and keep
 * their type; the dash name for standard output; and failures, which must throw std::runtime_error
 * naming the path. Readers run on std::async threads started before the write, because the writer
 * blocks until someone drains the pipe or socket.
 */
#include "files/output_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>

namespace quivet {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. On a FIFO this waits for a writer and reads until the writer
// closes its end, so it returns the complete stream.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Yields 0 when stat fails instead of throwing.
ino_t InodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Larger than a pipe's buffer, so the writer really has to wait for its reader.
const std::string kLargeText = [] {
    // Builds 20000 rows of "row N\r\n", which is 6 fixed bytes per row plus 88,890 digits in all,
    // for a total of 208,890 bytes.
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += "row " + std::to_string(i) + "\r\n";
    }
    return text;
}();

TEST(WriteOutputFile, RegularFileIsReplacedAtomicallyKeepingItsPermissions) {
    test::TempDir dir;
    const std::string path = dir.MakeFile("out.tsv", "old contents that are longer");
    // Sets a distinctive mode, 0604, so the final check shows that the mode carried over to the
    // replacement.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const ino_t before = InodeOf(path);
    WriteOutputFile(path, "new");
    EXPECT_EQ(FileText(path), "new");
    EXPECT_NE(InodeOf(path), before); // a new file renamed over the old one, not the old one rewritten
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // Exactly one entry must be left in the folder, so no temporary sibling survives the rename.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(WriteOutputFile, FifoIsWrittenInPlaceAndItsReaderGetsEverything) {
    test::TempDir dir;
    const std::string fifo = dir / "results.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader must start first. Opening a FIFO for writing waits for a reader, and 208,890
    // bytes overflow the pipe buffer, so a write with no reader running would hang.
    auto reader = std::async(std::launch::async, [&] { return FileText(fifo); });
    WriteOutputFile(fifo, kLargeText);
    EXPECT_EQ(reader.get(), kLargeText);
    // symlink_status inspects the node itself, so a regular file renamed over the FIFO would fail
    // here.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

TEST(WriteOutputFile, SymbolicLinkToAFifoStaysALinkToIt) {
    test::TempDir dir;
    const std::string fifo = dir / "results.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir / "link");
    // Reads the FIFO directly, not the link, so the bytes must have travelled through the link to
    // its target.
    auto reader = std::async(std::launch::async, [&] { return FileText(fifo); });
    WriteOutputFile(dir / "link", "through the link\r\n");
    EXPECT_EQ(reader.get(), "through the link\r\n");
    // is_symlink on the link's own status fails if a regular file was put in the link's place.
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

// A device node of our own (the null device's numbers) shows what a write to /dev/null does, without risking
// the machine's own /dev/null; making one needs root.
TEST(WriteOutputFile, DeviceStaysADevice) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    test::TempDir dir;
    const std::string device = dir / "null";
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
    WriteOutputFile(device, "discarded");
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device)));
    // The device path must not be replaced, and no temporary file may be left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(WriteOutputFile, SocketGetsTheBytesThroughAConnection) {
    test::TempDir dir;
    const std::string path = dir / "results.sock";
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL; a long temporary folder path would not
    // fit.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    // Accepts one connection and reads until end of stream, so reader.get() returns only after
    // WriteOutputFile closes its side.
    auto reader = std::async(std::launch::async, [server] {
        const int connection = ::accept(server, nullptr, nullptr);
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while (connection >= 0 && (n = ::read(connection, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(connection);
        return text;
    });
    WriteOutputFile(path, kLargeText);
    EXPECT_EQ(reader.get(), kLargeText);
    ::close(server);
    // The socket path must still be a socket, so the write connected to it instead of putting a
    // file there.
    EXPECT_TRUE(fs::is_socket(fs::symlink_status(path)));
}

TEST(WriteOutputFile, DashIsStandardOutput) {
    test::TempDir dir;
    testing::internal::CaptureStdout();
    WriteOutputFile(std::string(kStandardOutputName), "to the terminal\r\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to the terminal\r\n");
    // No file named after the dash may appear in the temporary folder.
    EXPECT_FALSE(fs::exists(dir / "-"));
}

TEST(WriteOutputFile, FailuresNameTheTarget) {
    test::TempDir dir;
    const std::string folder = dir.MakeFolder("folder");
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Removes write permission, so a non-root open for writing fails with EACCES. Root ignores
    // file modes, which is why that case is added only for other users.
    std::ignore = ::chmod(fifo.c_str(), 0400);
    struct Case {
        std::string path;
        std::string reason;
    };
    std::vector<Case> cases{{folder, "is a folder"}};
    if (::geteuid() != 0) {
        cases.push_back({fifo, std::strerror(EACCES)});
    }
    // /dev/full takes no byte: the failed flush must surface, not pass for a complete file.
    cases.push_back({"/dev/full", std::strerror(ENOSPC)});
    for (const Case& item : cases) {
        try {
            // Every case writes the same 100,000 bytes; reaching the next line means no exception
            // was thrown.
            WriteOutputFile(item.path, std::string(100000, 'x'));
            ADD_FAILURE() << "no error for " << item.path;
        } catch (const std::runtime_error& error) {
            // The message is exactly the path, a colon, a space and the reason, e.g. "/dev/full: "
            // followed by strerror(ENOSPC).
            EXPECT_EQ(std::string(error.what()), item.path + ": " + item.reason);
        }
    }
    // The failed write must leave the folder a folder.
    EXPECT_TRUE(fs::is_directory(folder));
}

} // namespace
} // namespace quivet
