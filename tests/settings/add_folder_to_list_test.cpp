/*
 * Tests AddFolderToList, which puts the folder for a path into a list and returns that item's
 * index, or nothing when no folder is found. On disk, a folder is added checked, and a leading
 * "\b" adds it unchecked. A file adds the folder holding it, shortcuts and symbolic links stand
 * for their targets, and a folder already listed keeps its place and mark. With a fake path source
 * that ignores letter case, a later spelling replaces the stored path but not its mark. Shortcut
 * bytes are read through the file system passed in.
 */
#include "settings/add_folder_to_list.h"

#include "fake_path_info.h"
#include "memory_file_system.h"
#include "posix_only.h"
#include "shell_link_builder.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quivet {
namespace {

// Each test gets a fresh temporary folder and an empty list.
class AddFolderOnDisk : public testing::Test {
protected:
    test::TempDir dir;
    std::vector<ListItem> items;
};

TEST_F(AddFolderOnDisk, FolderAddedCheckedAndSelected) {
    const std::string a = dir.MakeFolder("a");
    EXPECT_EQ(AddFolderToList(items, a), 0u);
    EXPECT_EQ(items, (std::vector<ListItem>{{a, true}}));
}

TEST_F(AddFolderOnDisk, MarkerAddsUncheckedAfterTrimmingBlanks) {
    const std::string a = dir.MakeFolder("a");
    // The marker comes first and the blanks after it are removed too, so the stored path is
    // exactly `a`.
    EXPECT_EQ(AddFolderToList(items, "\b  " + a), 0u);
    EXPECT_EQ(items, (std::vector<ListItem>{{a, false}}));
}

TEST_F(AddFolderOnDisk, FileAddsItsFolder) {
    const std::string a = dir.MakeFolder("a");
    EXPECT_EQ(AddFolderToList(items, dir.MakeFile("a/photo.jpg", "x")), 0u);
    EXPECT_EQ(items, (std::vector<ListItem>{{a, true}}));
}

TEST_F(AddFolderOnDisk, MissingPathAddsNothing) {
    // A missing folder, an empty string, and a 7-byte string with a NUL after "/tmp" all add
    // nothing.
    EXPECT_FALSE(AddFolderToList(items, dir / "missing"));
    EXPECT_FALSE(AddFolderToList(items, ""));
    EXPECT_FALSE(AddFolderToList(items, std::string("/tmp\0/x", 7)));
    EXPECT_TRUE(items.empty());
}

TEST_F(AddFolderOnDisk, SameFolderAgainKeepsPlaceAndMark) {
    const std::string a = dir.MakeFolder("a");
    const std::string b = dir.MakeFolder("b");
    AddFolderToList(items, "\b" + a);
    AddFolderToList(items, b);
    // Adding `a` again without the marker returns its old index 0 and leaves it unchecked and
    // first.
    EXPECT_EQ(AddFolderToList(items, a), 0u);
    EXPECT_EQ(items, (std::vector<ListItem>{{a, false}, {b, true}}));
}

TEST_F(AddFolderOnDisk, ShortcutsStandForTheirTargets) {
    const std::string a = dir.MakeFolder("a");
    const std::string b = dir.MakeFolder("b");
    test::ShellLinkParts toFolder;
    toFolder.ansiBasePath = a;
    test::ShellLinkParts toFile;
    // Each byte is widened to one char16_t, so this matches `b` only while `b` is ASCII.
    toFile.unicodeBasePath = std::u16string(b.begin(), b.end()) + u"/f.txt";
    dir.MakeFile("b/f.txt", "x");
    EXPECT_EQ(AddFolderToList(items, dir.MakeFile("to-a.lnk", test::ShellLinkBytes(toFolder))), 0u);
    // A shortcut to a file adds the file's folder `b` at index 1. The upper-case "TO-FILE.LNK"
    // name is still read as a shortcut.
    EXPECT_EQ(AddFolderToList(items, dir.MakeFile("TO-FILE.LNK", test::ShellLinkBytes(toFile))), 1u);
    // A ".lnk" file whose bytes are not a link adds nothing.
    EXPECT_FALSE(AddFolderToList(items, dir.MakeFile("broken.lnk", "not a link")));
    EXPECT_EQ(items, (std::vector<ListItem>{{a, true}, {b, true}}));
}

TEST_F(AddFolderOnDisk, SymbolicLinksStandForTheirTargets) {
    QUIVET_POSIX_ONLY("symbolic links");
    const std::string a = dir.MakeFolder("a");
    const std::string file = dir.MakeFile("b/f.txt", "x");
    std::filesystem::create_directory_symlink(a, dir / "link-to-a");
    std::filesystem::create_symlink(file, dir / "link-to-file");
    std::filesystem::create_directory_symlink(dir / "b", dir / "link-to-b");
    std::filesystem::create_symlink(dir / "gone", dir / "dangling");
    // Canonical paths are expected because links are resolved to the real folders they reach.
    const std::string canonicalA = std::filesystem::canonical(a).string();
    const std::string canonicalB = std::filesystem::canonical(dir / "b").string();
    EXPECT_EQ(AddFolderToList(items, dir / "link-to-a"), 0u);
    // A link to a file adds the real folder holding the file.
    EXPECT_EQ(AddFolderToList(items, dir / "link-to-file"), 1u);
    // A file reached through a linked folder adds the real folder.
    EXPECT_EQ(AddFolderToList(items, dir / "link-to-b/f.txt"), 1u);
    // A link whose target is gone adds nothing.
    EXPECT_FALSE(AddFolderToList(items, dir / "dangling"));
    EXPECT_EQ(items, (std::vector<ListItem>{{canonicalA, true}, {canonicalB, true}}));
}

// With ignoreCase, "/DATA" matches the stored "/Data". The call returns index 0, the later
// spelling replaces the path, and the unchecked mark stays.
TEST(AddFolderWindowsCase, LaterLetterCaseTakesOverTheItem) {
    test::FakePathInfo paths;
    paths.ignoreCase = true;
    paths.Add("/Data");
    paths.Add("/Other");
    test::MemoryFileSystem files;
    std::vector<ListItem> items;
    AddFolderToList(items, "\b/Data", paths, files);
    AddFolderToList(items, "/Other", paths, files);
    EXPECT_EQ(AddFolderToList(items, "/DATA", paths, files), 0u);
    EXPECT_EQ(items, (std::vector<ListItem>{{"/DATA", false}, {"/Other", true}}));
}

// The ".lnk" exists only in the memory file system, so its target can come only from bytes read
// through `files`.
TEST(AddFolderWindowsCase, ShortcutBytesComeThroughTheFileSystem) {
    test::FakePathInfo paths;
    paths.Add("/Data/Photos");
    test::MemoryFileSystem files;
    test::ShellLinkParts parts;
    parts.ansiBasePath = "/Data/Photos";
    files.AddFile("/desk/Photos.lnk", {}, test::ShellLinkBytes(parts));
    std::vector<ListItem> items;
    EXPECT_EQ(AddFolderToList(items, "/desk/Photos.lnk", paths, files), 0u);
    EXPECT_EQ(items, (std::vector<ListItem>{{"/Data/Photos", true}}));
}

} // namespace
} // namespace quivet
