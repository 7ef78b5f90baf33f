/*
 * Tests a file made for one owner, built up by appends. Each appended line must be readable from
 * the file at once, with anything past it reading as zeros, and closing must leave exactly the
 * appended bytes. After closing, a further append fails and the permission bits are 0600. Creating
 * the same path again also fails. The test works in a per-process folder under the temp directory
 * and removes it before and after.
 */
#include "platform/private_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quivet {
namespace {

// Binary mode keeps each "\n" byte as written, so the comparison with `expected` is byte for byte.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Lines of many sizes, enough to cross several steps of the space allocated ahead.
TEST(PrivateFile, AppendsReachTheFileAtOnceAndCloseLeavesExactlyThem) {
    // The process id keeps parallel test processes apart, and remove_all clears a folder left by
    // an earlier run with the same id.
    const auto dir = std::filesystem::temp_directory_path() / ("quivet-private-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(MakePrivateFolders(dir.string()).Ok());
    const auto path = dir / "appended";
    std::string failure;
    auto file = CreatePrivateFile(path.string(), &failure);
    ASSERT_TRUE(file) << failure;

    std::string expected;
    // Line i is i % 300 copies of one letter plus "\n": i = 27 gives 27 'b's and "\n", and i = 0
    // gives a bare "\n". Appending stops once about 3.5 MB has been written.
    for (int i = 0; expected.size() < 3'500'000; ++i) {
        const std::string line = std::string(static_cast<std::size_t>(i % 300), 'a' + static_cast<char>(i % 26)) + "\n";
        ASSERT_TRUE(file->Append(line).Ok());
        expected += line;
        // The check runs at i = 0 and every 10,000 lines after it, while the file is still open.
        if (i % 10'000 == 0) {
            // Before it is closed, what was appended is all there; what follows reads as zeros.
            const std::string now = ReadAll(path);
            ASSERT_GE(now.size(), expected.size());
            ASSERT_EQ(now.substr(0, expected.size()), expected) << "after line " << i;
            // npos from find_first_not_of means every byte after the appended data is zero.
            ASSERT_EQ(now.find_first_not_of('\0', expected.size()), std::string::npos);
        }
    }
    EXPECT_TRUE(file->Sync().Ok());
    EXPECT_TRUE(file->Close().Ok());
    EXPECT_EQ(ReadAll(path), expected);
    // Once closed, the object refuses appends rather than reopening the file.
    EXPECT_FALSE(file->Append("late\n").Ok());

    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Masking with 0777 drops the file-type bits and leaves only the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(CreatePrivateFile(path.string(), &failure)) << "an existing file is never reopened";
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace quivet
