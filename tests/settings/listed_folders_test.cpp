/*
 * Checks that CheckedListedFolders keeps the checked entries that are real folders, in list order,
 * and reports each other checked entry with its path and a reason. An entry that starts with "\b"
 * is unchecked, so it is neither kept nor reported, even when its folder is gone.
 */
#include "settings/listed_folders.h"

#include "posix_only.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quivet {
namespace {

TEST(ListedFolders, CheckedEntriesThatNameNoFolderAreEachReported) {
    QUIVET_POSIX_ONLY("symbolic links");
    test::TempDir dir;
    const std::string a = dir.MakeFolder("a");
    const std::string b = dir.MakeFolder("b");
    const std::string file = dir.MakeFile("file.txt", "x");
    // A symbolic link to a folder is reported as "not a folder", so the check does not follow
    // links.
    std::filesystem::create_directory_symlink(a, dir / "link");
    const std::string text = a + "\r\n" + dir / "gone" + "\r\n\b" + dir / "unchecked-gone" + "\r\n" + file + "\r\n" +
                             dir / "link" + "\r\n" + b + "\r\n";
    const ListedFolders listed = CheckedListedFolders(text);
    EXPECT_EQ(listed.folders, (std::vector<std::string>{a, b}));
    // Three reports come in list order: the missing folder, the plain file and the link.
    ASSERT_EQ(listed.skipped.size(), 3u);
    EXPECT_EQ(listed.skipped[0].path, dir / "gone");
    EXPECT_EQ(listed.skipped[0].reason, "folder not found");
    EXPECT_EQ(listed.skipped[1].path, file);
    EXPECT_EQ(listed.skipped[1].reason, "not a folder");
    EXPECT_EQ(listed.skipped[2].path, dir / "link");
    EXPECT_EQ(listed.skipped[2].reason, "not a folder");
}

} // namespace
} // namespace quivet
