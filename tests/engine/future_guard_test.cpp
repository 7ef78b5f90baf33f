// The guard against future dates: a file dated beyond now plus the tolerance is left out, whichever of its
// dates (own, name, archive entry) is in the future, and cannot drag its folders with it.
#include "archive/archive_builder.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quivet::test {
namespace {

// Old dates the folders and Good dates ok.txt, while Future lies far beyond any tolerance, so a
// guarded run should give both folders Good.
const TDateTime Old = Date(2010, 1, 1);
const TDateTime Good = Date(2021, 3, 1, 12);
const TDateTime Future = Date(2099, 1, 1);

// Packs the MS-DOS date word into the high 16 bits and leaves the time half zero: years from 1980
// take seven bits, the month four and the day five, so Dos(2099, 1, 1) is (119 * 512 + 32 + 1) <<
// 16, which is 60961 << 16.
std::uint32_t Dos(int y, int mo, int d) {
    return (static_cast<std::uint32_t>((y - 1980) * 512 + mo * 32 + d) << 16);
}

struct FutureCase {
    const char* name;
    std::string file;    // the suspect file in /r/sub
    ItemTimes times;     // its own times
    std::string content; // its bytes
};

// Each suspect carries its future date in a different place: its own write time, a date leading
// its name, or the date of an entry inside a zip.
std::vector<FutureCase> Cases() {
    return {
        {"own time in 2099", "camera.jpg", At(Future), ""},
        {"name date in 2099", "20990101_000000.jpg", At(Good), ""},
        {"archive entry in 2099", "backup.zip", At(Good), BuildZip({{"a", "a", Dos(2099, 1, 1)}})},
    };
}

void RunGuarded(EngineOnMemory& e, const FutureCase& c, bool guard) {
    e.fs.AddFolder("/r", At(Old));
    e.fs.AddFolder("/r/sub", At(Old));
    e.fs.AddFile("/r/sub/ok.txt", At(Good));
    e.fs.AddFile("/r/sub/" + c.file, c.times, c.content);
    // These options make the name and archive dates count, so the second and third cases are dated
    // at all.
    e.engine.QuivetOption.StampZipLzh = true;
    e.engine.QuivetOption.StampDateFile = true;
    e.engine.QuivetOption.IgnoreFutureDates = guard;
    e.engine.PathName = "/r\r\n";
    e.engine.Execute();
}

TEST(FutureGuard, OnLeavesTheFileOutAndItsFoldersKeepTheirTrueDate) {
    for (const FutureCase& c : Cases()) {
        EngineOnMemory e;
        RunGuarded(e, c, true);
        const TTimeStampedEventArgs* row = e.ReportFor("/r/sub/" + c.file);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_TRUE(row->Ignored) << c.name;
        EXPECT_FALSE(row->Stamped) << c.name;
        // The suspect file itself is not written either.
        EXPECT_EQ(e.fs.At("/r/sub/" + c.file).times.lastWrite, c.times.lastWrite) << c.name;
        // ok.txt gives /r/sub the date Good, and /r takes that date from /r/sub in turn.
        EXPECT_EQ(Local(e.fs.At("/r/sub").times.lastWrite), Good) << c.name;
        EXPECT_EQ(Local(e.fs.At("/r").times.lastWrite), Good) << c.name;
    }
}

// With the guard off, each of the three sources raises /r/sub to Future, and /r follows it.
TEST(FutureGuard, OffLetsTheFileDragItsFoldersIntoTheFuture) {
    for (const FutureCase& c : Cases()) {
        EngineOnMemory e;
        RunGuarded(e, c, false);
        const TTimeStampedEventArgs* row = e.ReportFor("/r/sub");
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->TimeStamp, Future) << c.name;
        EXPECT_EQ(Local(e.fs.At("/r").times.lastWrite), Future) << c.name;
    }
}

TEST(FutureGuard, ToleranceCountsFromNow) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Converts the system clock, cut to whole seconds, into a FileTime so that Local can turn it
    // into a TDateTime.
    const FileTime nowFt =
        static_cast<FileTime>(std::chrono::duration_cast<std::chrono::seconds>(now).count() + 11644473600LL) *
        10000000ULL;
    const TDateTime inThreeDays = Local(nowFt) + 3;
    // A file three days ahead is beyond a one-day tolerance, so it is ignored and /r keeps Old. It
    // falls within five days, so /r takes its date.
    for (const int days : {1, 5}) {
        EngineOnMemory e;
        e.fs.AddFolder("/r", At(Old));
        e.fs.AddFile("/r/soon.txt", At(inThreeDays));
        e.engine.QuivetOption.IgnoreFutureDates = true;
        e.engine.QuivetOption.FutureDateDays = days;
        e.engine.PathName = "/r\r\n";
        e.engine.Execute();
        const TTimeStampedEventArgs* row = e.ReportFor("/r/soon.txt");
        EXPECT_EQ(row != nullptr && row->Ignored, days == 1) << days;
        EXPECT_EQ(Local(e.fs.At("/r").times.lastWrite), days == 1 ? Old : inThreeDays) << days;
    }
}

} // namespace
} // namespace quivet::test
