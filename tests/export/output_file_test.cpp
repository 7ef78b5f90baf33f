#include "export/output_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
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

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Larger than a pipe's buffer, so the writer really has to wait for its reader.
const std::string kLargeText = [] {
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += "row " + std::to_string(i) + "\r\n";
    }
    return text;
}();

TEST(WriteOutputFile, RegularFileIsReplacedAtomicallyKeepingItsPermissions) {
    test::TempDir dir;
    const std::string path = dir.MakeFile("out.tsv", "old contents that are longer");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const ino_t before = InodeOf(path);
    WriteOutputFile(path, "new");
    EXPECT_EQ(FileText(path), "new");
    EXPECT_NE(InodeOf(path), before); // a new file renamed over the old one, not the old one rewritten
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(WriteOutputFile, FifoIsWrittenInPlaceAndItsReaderGetsEverything) {
    test::TempDir dir;
    const std::string fifo = dir / "results.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto reader = std::async(std::launch::async, [&] { return FileText(fifo); });
    WriteOutputFile(fifo, kLargeText);
    EXPECT_EQ(reader.get(), kLargeText);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

TEST(WriteOutputFile, SymbolicLinkToAFifoStaysALinkToIt) {
    test::TempDir dir;
    const std::string fifo = dir / "results.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir / "link");
    auto reader = std::async(std::launch::async, [&] { return FileText(fifo); });
    WriteOutputFile(dir / "link", "through the link\r\n");
    EXPECT_EQ(reader.get(), "through the link\r\n");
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
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(WriteOutputFile, SocketGetsTheBytesThroughAConnection) {
    test::TempDir dir;
    const std::string path = dir / "results.sock";
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 1), 0);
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
    EXPECT_TRUE(fs::is_socket(fs::symlink_status(path)));
}

TEST(WriteOutputFile, DashIsStandardOutput) {
    test::TempDir dir;
    testing::internal::CaptureStdout();
    WriteOutputFile(std::string(kStandardOutputName), "to the terminal\r\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to the terminal\r\n");
    EXPECT_FALSE(fs::exists(dir / "-"));
}

// /dev/fd/N and its kin name a descriptor the program holds, as /dev/stdout names the one a shell redirected
// with `>` or `>>`: the file behind it is written through the descriptor, at its position or (in append mode)
// at its end, and neither truncated nor replaced; later writes through the descriptor follow the results.
TEST(WriteOutputFile, DescriptorNamesWriteThroughTheDescriptorItself) {
    test::TempDir dir;
    struct Case {
        int flags;
        std::string (*name)(int descriptor, const test::TempDir& dir);
        std::string expected;
    } cases[] = {
        {O_WRONLY | O_APPEND, [](int fd, const test::TempDir&) { return "/dev/fd/" + std::to_string(fd); },
         "earlier\nresults\nlater\n"},
        {O_WRONLY | O_APPEND, [](int fd, const test::TempDir&) { return "/proc/self/fd/" + std::to_string(fd); },
         "earlier\nresults\nlater\n"},
        {O_RDWR | O_APPEND,
         [](int fd, const test::TempDir& folder) {
             const std::string link = folder / ("link-to-fd-" + std::to_string(fd));
             fs::create_symlink("/dev/fd/" + std::to_string(fd), link);
             return link;
         },
         "earlier\nresults\nlater\n"},
        // As a shell's `>` leaves it: emptied when opened, then written from where the descriptor stands.
        {O_WRONLY | O_TRUNC, [](int fd, const test::TempDir&) { return "/dev/fd/" + std::to_string(fd); },
         "results\nlater\n"},
    };
    for (const Case& item : cases) {
        const std::string file = dir.MakeFile("log.txt", "earlier\n");
        const int fd = ::open(file.c_str(), item.flags);
        ASSERT_GE(fd, 0);
        const ino_t before = InodeOf(file);
        const std::string name = item.name(fd, dir);
        WriteOutputFile(name, "results\n");
        ASSERT_EQ(::write(fd, "later\n", 6), 6);
        ::close(fd);
        EXPECT_EQ(FileText(file), item.expected) << name;
        EXPECT_EQ(InodeOf(file), before) << name;
        fs::remove(file);
    }
}

// A descriptor that is closed or open for reading only cannot take the results, and says so before any write.
TEST(WriteOutputFile, DescriptorsThatCannotBeWrittenAreRefused) {
    test::TempDir dir;
    const std::string file = dir.MakeFile("input.txt", "kept");
    const int readOnly = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    const int closed = ::dup(readOnly);
    ::close(closed);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {"/dev/fd/" + std::to_string(readOnly), "not open for writing"},
        {"/proc/self/fd/" + std::to_string(closed), std::strerror(EBADF)},
    };
    for (const auto& item : cases) {
        for (const bool checkOnly : {true, false}) {
            try {
                checkOnly ? CheckOutputTarget(item.path) : WriteOutputFile(item.path, "results");
                ADD_FAILURE() << "no error for " << item.path;
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), item.path + ": " + item.reason);
            }
        }
    }
    ::close(readOnly);
    EXPECT_EQ(FileText(file), "kept");
}

// What cannot be written as the user meant it is refused, by the check before a run and by the write itself,
// and left exactly as it was: a read-only file is not swapped for a writable one, a link to nothing does not
// become a file, and a missing folder is not made.
TEST(WriteOutputFile, TargetsThatWouldBeMisusedAreRefusedAndLeftAsTheyAre) {
    test::TempDir dir;
    const std::string readOnly = dir.MakeFile("read-only.tsv", "kept");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string dangling = dir / "dangling.tsv";
    fs::create_symlink(dir / "nowhere/target.tsv", dangling);
    const std::string inMissingFolder = dir / "missing/deeper/out.tsv";
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {readOnly, ::geteuid() == 0 ? "the file is read-only" : std::strerror(EACCES)},
        {dangling, "is a symbolic link to nothing (its target does not exist)"},
        {inMissingFolder, "the folder it would go into does not exist"},
    };
    for (const auto& item : cases) {
        for (const bool checkOnly : {true, false}) {
            try {
                checkOnly ? CheckOutputTarget(item.path) : WriteOutputFile(item.path, "results");
                ADD_FAILURE() << "no error for " << item.path;
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), item.path + ": " + item.reason);
            }
        }
    }
    EXPECT_EQ(FileText(readOnly), "kept");
    EXPECT_EQ(fs::status(readOnly).permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(WriteOutputFile, FailuresNameTheTarget) {
    test::TempDir dir;
    const std::string folder = dir.MakeFolder("folder");
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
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
            WriteOutputFile(item.path, std::string(100000, 'x'));
            ADD_FAILURE() << "no error for " << item.path;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), item.path + ": " + item.reason);
        }
    }
    EXPECT_TRUE(fs::is_directory(folder));
}

} // namespace
} // namespace quivet
