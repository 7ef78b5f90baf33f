/*
 * Tests ParseMountTable on a fixture and on inline text, and IsUserVisibleMount and IsNetworkMount
 * on the parsed entries. The fixture's 19 lines must reduce to three local and two network mount
 * points that a user would see.
 */
#include "launch/mount_table.h"

#include "settings/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quivet {
namespace {

// Keeps the table's order, so the expected lists below follow the fixture's order rather than
// being sorted.
std::vector<std::string> VisibleMountPoints(const std::vector<MountEntry>& entries, bool network) {
    std::vector<std::string> points;
    for (const MountEntry& entry : entries) {
        if (IsUserVisibleMount(entry) && IsNetworkMount(entry) == network) {
            points.push_back(entry.mountPoint);
        }
    }
    return points;
}

TEST(MountTable, ContainerAndKernelMountsAreLeftOutOfTheComputer) {
    const std::vector<MountEntry> entries =
        ParseMountTable(ReadFileBytes(QUIVET_FIXTURES "/mount_table/desktop-in-container.mounts"));
    ASSERT_EQ(entries.size(), 19u);
    EXPECT_EQ(VisibleMountPoints(entries, false),
              (std::vector<std::string>{"/run/media/ann/USB STICK", "/mnt/photos", "/home"}));
    EXPECT_EQ(VisibleMountPoints(entries, true), (std::vector<std::string>{"/mnt/office", "/srv/nfs"}));
}

TEST(MountTable, FieldsAreDecodedAndShortLinesSkipped) {
    // "# comment" and "short line" have fewer than three fields and are dropped. \134 and \011 are
    // three-digit octal escapes that decode to a backslash and a tab, while \0 and \04 are too
    // short and stay as written. The CRLF ending and runs of spaces do not leak into the fields.
    const std::vector<MountEntry> entries = ParseMountTable("# comment\n"
                                                            "short line\n"
                                                            "\n"
                                                            "a\\134b /x\\011y\\0 ext4 rw 0 0\r\n"
                                                            "dev  /end\\04   xfs");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].device, "a\\b");
    EXPECT_EQ(entries[0].mountPoint, "/x\ty\\0");
    EXPECT_EQ(entries[0].type, "ext4");
    EXPECT_EQ(entries[1].mountPoint, "/end\\04");
    EXPECT_EQ(entries[1].type, "xfs");
}

} // namespace
} // namespace quivet
