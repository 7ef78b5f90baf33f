/*
 * Counts a thousand scanned entries and one folder, and draws the line once from a carriage
 * return. Clearing must then end the error stream with a bare carriage return.
 */
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quivet::cli {
namespace {

TEST(ProgressLine, CountsEntriesScannedBesideTheRows) {
    std::ostringstream err;
    ProgressLine progress(err);
    for (int i = 0; i < 1000; ++i) {
        progress.CountEntry();
    }
    progress.Count("/photos/2021", false);
    progress.Draw();
    EXPECT_EQ(err.str(), "\r1000 entries scanned, 1 folders, 0 files  /photos/2021");
    progress.Clear();
    EXPECT_EQ(err.str().substr(err.str().rfind('\r')), "\r");
}

} // namespace
} // namespace quivet::cli
