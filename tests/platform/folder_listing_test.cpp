// A folder handle lists its folder as often as asked, each listing complete and read afresh, also while
// another listing of the same handle is still being read.
#include "platform/file_system.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quivet::test {
namespace {

std::set<std::string> Names(FolderListing& listing) {
    std::set<std::string> names;
    FolderEntry entry;
    while (listing.Next(entry)) {
        names.insert(entry.name);
    }
    return names;
}

TEST(FolderListing, EveryListingOfAHandleReadsTheWholeFolderAfresh) {
    TempDir dir;
    std::set<std::string> expected;
    for (int i = 0; i < 300; ++i) { // more than one block of entries
        const std::string name = "file-with-a-rather-long-name-" + std::to_string(i);
        dir.MakeFile("t/" + name);
        expected.insert(name);
    }
    dir.MakeFolder("t/sub");
    expected.insert("sub");
    auto folder = SystemFileSystem().OpenFolder(dir / "t");
    ASSERT_TRUE(folder);

    auto first = folder->List();
    ASSERT_TRUE(first);
    EXPECT_EQ(Names(*first), expected);
    first.reset();

    dir.MakeFile("t/later");
    expected.insert("later");
    auto again = folder->List();
    ASSERT_TRUE(again);
    EXPECT_EQ(Names(*again), expected);
}

TEST(FolderListing, TwoListingsOfOneHandleAtOnceStayApart) {
    TempDir dir;
    std::set<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "entry-with-a-rather-long-name-" + std::to_string(i);
        dir.MakeFile("t/" + name);
        expected.insert(name);
    }
    auto folder = SystemFileSystem().OpenFolder(dir / "t");
    ASSERT_TRUE(folder);
    auto outer = folder->List();
    auto inner = folder->List();
    ASSERT_TRUE(outer && inner);
    std::set<std::string> outerNames;
    std::set<std::string> innerNames;
    FolderEntry entry;
    // Interleaved, one entry of each at a time.
    bool outerGoes = true;
    bool innerGoes = true;
    while (outerGoes || innerGoes) {
        if (outerGoes && (outerGoes = outer->Next(entry))) {
            outerNames.insert(entry.name);
        }
        if (innerGoes && (innerGoes = inner->Next(entry))) {
            innerNames.insert(entry.name);
        }
    }
    EXPECT_EQ(outerNames, expected);
    EXPECT_EQ(innerNames, expected);
    // Once both are done, the handle's next listing is whole again.
    outer.reset();
    inner.reset();
    auto third = folder->List();
    ASSERT_TRUE(third);
    EXPECT_EQ(Names(*third), expected);
}

} // namespace
} // namespace quivet::test
