/*
 * Checks that a trial run predicts a real run. The same small tree, holding a zip archive and a
 * name-dated file, is run once as a trial and once for real under several settings, and the
 * reported rows must match. A trial must also write nothing while still predicting a refused
 * write, and a date the store cannot hold is reported as a failure in both kinds of run.
 */
#include "archive/archive_builder.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace quivet::test {
namespace {

const TDateTime Old = Date(2024, 1, 1);
const TDateTime Mid = Date(2015, 1, 2);

// Packs (year-1980)*512 + month*32 + day into the high 16 bits, leaving the low half zero. For
// example, Dos(2015, 1, 2) is (35*512 + 32 + 2) << 16.
std::uint32_t Dos(int y, int mo, int d) {
    return static_cast<std::uint32_t>((y - 1980) * 512 + mo * 32 + d) << 16;
}

// The same tree for the trial and the real run: a folder three levels below the top, an archive whose
// entries are older than the archive, a name-dated file, and parents that hold nothing newer.
void BuildTree(MemoryFileSystem& fs) {
    fs.AddFolder("/top", At(Old));
    fs.AddFolder("/top/mid", At(Old));
    fs.AddFolder("/top/mid/run", At(Old));
    fs.AddFolder("/top/mid/run/sub", At(Old));
    // The zip entry's date equals Mid, which is the date the folders above take when archives
    // count.
    fs.AddFile("/top/mid/run/sub/pack.zip", At(Old), BuildZip({{"a", "a", Dos(2015, 1, 2)}}));
    // The name carries 2012-03-04 10:10:10, while the file's last-write time is 2000-01-01.
    fs.AddFile("/top/mid/run/20120304_101010_note.txt", At(Date(2000, 1, 1)), "n");
}

struct Row {
    std::string path;
    TDateTime timeStamp;
    bool stamped;
    bool operator==(const Row&) const = default;
};

std::vector<Row> RunOnce(std::uint32_t simulation, const std::function<void(EngineOnMemory&)>& configure) {
    EngineOnMemory e;
    BuildTree(e.fs);
    configure(e);
    e.engine.QuivetOption.SimulationMode = simulation;
    // PathName is a CRLF-separated list with one line naming the run folder, so /top/mid and /top
    // are reached only by the walk toward the root.
    e.engine.PathName = "/top/mid/run\r\n";
    e.engine.Execute();
    std::vector<Row> rows;
    for (const auto& r : e.reports) {
        rows.push_back({r.PathName, r.TimeStamp, r.Stamped});
    }
    return rows;
}

TEST(TrialPrediction, TrialReportsExactlyWhatTheRealRunDoes) {
    const struct Case {
        const char* name;
        std::function<void(EngineOnMemory&)> configure;
        // rows is how many items the real run reports: three for archives or name dates, four with
        // a fixed last-write time, and five once the walk adds /top/mid and /top.
        std::size_t rows;
    } cases[] = {
        {"archives", [](EngineOnMemory& e) { e.engine.QuivetOption.StampZipLzh = true; }, 3},
        {"name dates", [](EngineOnMemory& e) { e.engine.QuivetOption.StampDateFile = true; }, 3},
        {"to the root with archives",
         [](EngineOnMemory& e) {
             e.engine.QuivetOption.StampZipLzh = true;
             e.engine.QuivetOption.UpdateToRoot = true;
         },
         5},
        {"fixed last-write time",
         [](EngineOnMemory& e) {
             e.SetModes(2, 0);
             e.engine.StampUpdateTime = Mid;
         },
         4},
    };
    for (const Case& c : cases) {
        const auto trial = RunOnce(1, c.configure);
        const auto real = RunOnce(0, c.configure);
        EXPECT_EQ(trial, real) << c.name;
        EXPECT_EQ(real.size(), c.rows) << c.name;
    }
    // The walk towards the root reaches the parents, and the archive's new date reaches its folder.
    const auto walk = RunOnce(1, cases[2].configure);
    ASSERT_EQ(walk.size(), 5u);
    EXPECT_EQ(walk[2].path, "/top/mid/run");
    // Mid is the zip entry's date, so the run folder takes the archive's date.
    EXPECT_EQ(walk[2].timeStamp, Mid);
    EXPECT_EQ(walk[3].path, "/top/mid");
    EXPECT_EQ(walk[4].path, "/top");
}

TEST(TrialPrediction, TrialWritesNothingAndPredictsRefusedWrites) {
    EngineOnMemory e;
    BuildTree(e.fs);
    e.fs.At("/top/mid/run/sub").refuseWrite = true;
    e.engine.QuivetOption.StampZipLzh = true;
    e.engine.QuivetOption.SimulationMode = 1;
    e.engine.GetSubFolder("/top/mid/run");
    EXPECT_EQ(e.fs.writes, 0);
    const auto* sub = e.ReportFor("/top/mid/run/sub");
    ASSERT_NE(sub, nullptr);
    // The trial predicts the refusal on the sub-folder and reports it unstamped, while its parent
    // is still stamped.
    EXPECT_FALSE(sub->Stamped);
    EXPECT_EQ(EnglishText(sub->Failure), "cannot set times: Permission denied");
    EXPECT_TRUE(e.ReportFor("/top/mid/run")->Stamped);
}

TEST(UnholdableDates, AreNotWrittenAndSayWhy) {
    for (const std::uint32_t simulation : {0u, 1u}) {
        EngineOnMemory e;
        // Only dates from 1980-01-01 to 2107-12-31 fit this store, so the 1970 date read from the
        // file's name is refused before any write, in a trial and a real run alike.
        e.fs.holdableTimes = {Ft(Date(1980, 1, 1)), Ft(Date(2107, 12, 31))};
        e.fs.AddFolder("/r", At(Old));
        e.fs.AddFile("/r/19700101_000000_old.txt", At(Old), "n");
        e.engine.QuivetOption.StampDateFile = true;
        e.engine.QuivetOption.SimulationMode = simulation;
        e.engine.GetSubFolder("/r");
        const auto* file = e.ReportFor("/r/19700101_000000_old.txt");
        ASSERT_NE(file, nullptr);
        EXPECT_FALSE(file->Stamped);
        EXPECT_EQ(EnglishText(file->Failure),
                  "cannot set times: the file system cannot hold the date 1970/01/01 00:00:00");
        EXPECT_EQ(e.fs.At("/r/19700101_000000_old.txt").times.lastWrite, Ft(Old));
        EXPECT_EQ(e.fs.writes, 0);
    }
}

} // namespace
} // namespace quivet::test
