/*
 * Tests folder list files. They are written as UTF-16 little-endian with a byte order mark and
 * CRLF after each line. Their lines are read from UTF-8, from UTF-16 in either byte order, or from
 * unmarked code page 932, and damaged bytes decode to replacement characters. LoadListFile is
 * tested on disk and through a fake path source: it keeps listed folders that exist, merges
 * repeats, and reports the item named by the last line as selected. An option file comes back
 * whole for applying, and an unreadable path throws.
 */
#include "settings/folder_list_file.h"

#include "fake_path_info.h"
#include "fixture_bytes.h"
#include "memory_file_system.h"
#include "posix_only.h"
#include "settings/option_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quivet {
namespace {

using test::FixtureBytes;

TEST(FolderListFile, WrittenAsUtf16WithMarkAndCrLfAfterEveryLine) {
    const std::vector<ListItem> items{{"/data/写真", true}, {"/data/表示", false}};
    EXPECT_EQ(FormatFolderListFile(items), FixtureBytes("plain-list-utf16le-bom.fl"));
    // An empty list is the two-byte little-endian mark and nothing else.
    EXPECT_EQ(FormatFolderListFile({}), "\xFF\xFE");
}

class FolderListEncoding : public testing::TestWithParam<const char*> {};

// Every fixture holds the same two lines. The result is raw lines, so the unchecked one still
// starts with its "\b" marker.
TEST_P(FolderListEncoding, ReadByByteOrderMarkOrCodePage) {
    const std::vector<std::string> expected{"/data/写真", "\b/data/表示"};
    EXPECT_EQ(ParseFolderListLines(FixtureBytes(GetParam())), expected);
}

// Each value is a fixture file name. The last fixture has no mark, so its bytes are read as code
// page 932.
INSTANTIATE_TEST_SUITE_P(Fixtures, FolderListEncoding,
                         testing::Values("plain-list-utf8-bom.fl", "plain-list-utf16le-bom.fl",
                                         "plain-list-utf16be-bom.fl", "plain-list-shift-jis-no-bom.fl"));

TEST(FolderListFile, DamagedTextDecodesWithReplacements) {
    // An odd last UTF-16 byte is dropped.
    EXPECT_EQ(ParseFolderListLines(std::string("\xFF\xFE/\0a\0\r\0\n\0x", 11)), (std::vector<std::string>{"/a"}));
    // A lead byte without its second byte becomes U+FFFD and does not swallow the line break after it; 0xA0 and
    // 0xFD are the private-use characters Windows gives them.
    EXPECT_EQ(ParseFolderListLines("/a\xA0\x81\r\n/b\xFD\x95\x5C"),
              (std::vector<std::string>{"/a\uF8F0\uFFFD", "/b\uF8F1表"}));
}

class LoadListFileOnDisk : public testing::Test {
protected:
    std::string Folder(const std::string& name) { return dir.MakeFolder(name); }
    // Text with "\b" markers becomes items and is written in list file format, as a saved list
    // would be.
    std::string WriteList(const std::string& text) {
        return dir.MakeFile("list.fl", FormatFolderListFile(TextToListItems(text)));
    }
    test::TempDir dir;
};

TEST_F(LoadListFileOnDisk, KeepsExistingFoldersWithTheirMarks) {
    const std::string a = Folder("a");
    const std::string b = Folder("b");
    const std::string file = dir.MakeFile("b/f.txt", "x");
    const std::string list =
        WriteList(a + "\r\n\b" + b + "\r\n" + dir / "missing" + "\r\n\r\n" + file + "\r\n" + a + "\r\n");
    const ListFileContents contents = LoadListFile(list);
    EXPECT_FALSE(contents.isOptionFile);
    // A plain list still fills `options`, with Version 110 and IsFolderList set.
    EXPECT_EQ(contents.options.Version, 110);
    EXPECT_TRUE(contents.options.IsFolderList);
    const std::vector<ListItem> expected{{a, true}, {b, false}};
    EXPECT_EQ(contents.folders, expected);
    EXPECT_EQ(contents.selected, 0u); // the last line named the first folder again
}

TEST_F(LoadListFileOnDisk, LastLineNamingNothingLeavesNoSelection) {
    const std::string a = Folder("a");
    const ListFileContents contents = LoadListFile(WriteList(a + "\r\n" + dir / "gone" + "\r\n"));
    EXPECT_EQ(contents.folders.size(), 1u);
    // The last line names a folder that does not exist, so nothing is selected.
    EXPECT_FALSE(contents.selected);
}

TEST_F(LoadListFileOnDisk, SavedListLoadsBackInOrder) {
    // The order z, 写真, "a b" is unsorted, so equality proves file order is kept, along with
    // non-ASCII names and a space.
    const std::vector<ListItem> items{{Folder("z"), false}, {Folder("写真"), true}, {Folder("a b"), false}};
    const std::string path = dir / "saved.fl";
    WriteFolderListFile(path, items);
    EXPECT_EQ(LoadListFile(path).folders, items);
}

TEST_F(LoadListFileOnDisk, FoldersDifferingInCaseStayTwoOnPosix) {
    // On POSIX, names differing only in case are two folders, each with its own mark.
    QUIVET_POSIX_ONLY("letter case in paths");
    const std::string upper = Folder("Data");
    const std::string lower = Folder("data");
    const ListFileContents contents = LoadListFile(WriteList(upper + "\r\n\b" + lower + "\r\n"));
    const std::vector<ListItem> expected{{upper, true}, {lower, false}};
    EXPECT_EQ(contents.folders, expected);
}

// An option file loads with isOptionFile set and its fields intact. Its folders stay inside
// FolderListItems, and `folders` is left empty.
TEST_F(LoadListFileOnDisk, OptionFileIsReturnedForApplying) {
    TQuivetOption option;
    option.IsMyComputer = true;
    option.FolderListItems = Folder("a") + "\r\n";
    option.StampZipLzh = true;
    const std::string path = dir / "options.fl";
    WriteOptionFile(path, option);
    const ListFileContents contents = LoadListFile(path);
    EXPECT_TRUE(contents.isOptionFile);
    EXPECT_TRUE(contents.options.IsMyComputer);
    EXPECT_TRUE(contents.options.StampZipLzh);
    EXPECT_EQ(contents.options.FolderListItems, option.FolderListItems);
    EXPECT_TRUE(contents.folders.empty());
}

TEST_F(LoadListFileOnDisk, UnreadableFileNamesIt) {
    EXPECT_THROW(LoadListFile(dir / "missing.fl"), std::runtime_error);
}

TEST(LoadListFileWindowsCase, LaterLetterCaseWithTheEarlierMark) {
    // Where paths ignore letter case, one folder named twice is one item.
    test::TempDir dir;
    // Only "/Data/Photos" is known to the fake paths, and "/DATA/photos" resolves to it because
    // case is ignored.
    test::FakePathInfo paths;
    paths.ignoreCase = true;
    paths.Add("/Data/Photos");
    test::MemoryFileSystem files;
    const std::string list =
        dir.MakeFile("list.fl", FormatFolderListFile({{"/Data/Photos", false}, {"/DATA/photos", true}}));
    const ListFileContents contents = LoadListFile(list, paths, files);
    // The two lines become one item with the later spelling and the first line's unchecked mark.
    // It is selected at 0 because the last line names it.
    const std::vector<ListItem> expected{{"/DATA/photos", false}};
    EXPECT_EQ(contents.folders, expected);
    EXPECT_EQ(contents.selected, 0u);
}

} // namespace
} // namespace quivet
