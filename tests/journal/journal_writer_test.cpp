// What a run's journal leaves behind: a journal of the default folder goes when its run changed nothing.
#include "journal/journal_writer.h"
#include "platform/path_info.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace quivet::test {
namespace {

// Each case records `recorded` items and marks the last `refused` of them as failed. Across the
// four cases, the file remains after Finish when RemoveWhenEmpty was not called, or when at least
// one recorded write was not marked failed.
TEST(JournalWriter, OnlyAJournalOfRealChangesStaysInTheDefaultFolder) {
    struct Case {
        const char* name;
        int recorded;
        int refused; // the last `refused` recorded writes fail
        bool defaultFolder;
        bool stays;
    } cases[] = {
        {"nothing recorded", 0, 0, true, false},
        {"every write refused", 3, 3, true, false},
        {"one write held", 3, 2, true, true},
        {"named journal, every write refused", 3, 3, false, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir / "run-20250101-000000-00.journal";
        JournalWriter journal(path, 1735689600);
        if (c.defaultFolder) {
            journal.RemoveWhenEmpty();
        }
        ExactTimes old;
        old.lastWrite = {1600000000, 5};
        const FileTime written = FromUnixSeconds(1700000000);
        for (int i = 0; i < c.recorded; ++i) {
            const std::string item = dir / ("item" + std::to_string(i));
            ASSERT_TRUE(journal.Record(item, false, old, nullptr, nullptr, &written).Ok()) << c.name;
            // With recorded 3 and refused 2, i runs from 0 to 2 and writes 1 and 2 are marked
            // failed (i >= 1). That leaves item0 as the one change held, so the file stays.
            if (i >= c.recorded - c.refused) {
                journal.RecordedWriteFailed();
            }
        }
        ASSERT_TRUE(journal.Finish().Ok()) << c.name;
        EXPECT_EQ(SystemPathInfo().Kind(path) == PathKind::File, c.stays) << c.name;
    }
}

} // namespace
} // namespace quivet::test
