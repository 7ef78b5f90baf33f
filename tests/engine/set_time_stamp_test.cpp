/*
 * Checks how TQuivet::SetTimeStamp picks target creation, access and last-write times for one
 * item, and when it writes them. A parameterized table drives an in-memory engine through
 * combinations of KoshinDt, SakuseDt and the three stamp options. For each row it compares the
 * reported old times, the stamped flag, the times left on the item and the number of writes.
 * Further tests cover trial runs, a store that keeps only even seconds, refused opens and writes,
 * a store that cannot set creation times, and a pass over a real folder and file.
 */
#include "engine_fixture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace quivet::test {
namespace {

const TDateTime N = Date(2021, 3, 1, 12);      // newest
const TDateTime O = Date(2020, 1, 1, 8);       // oldest
const TDateTime U = Date(2019, 5, 5, 5, 5, 5); // fixed last-write time
const TDateTime C = Date(2018, 6, 6, 6, 6, 6); // fixed creation time
const TDateTime OC = Date(2015, 1, 1);
const TDateTime OA = Date(2016, 1, 1); // before N: the access time is bumped
const TDateTime OW = Date(2017, 1, 1);
const TDateTime LateAccess = Date(2022, 1, 1); // after N: no bump

// One table row: k goes into KoshinDt and s into SakuseDt, and the three flags go into
// StampOldUpdate, StampNewCreate and StampOldCreate in that order. before seeds the item, while
// stamped and after are what SetTimeStamp must report and leave behind.
struct DecisionCase {
    const char* name;
    int k, s;
    bool updateDate, createDate, oldestDate;
    bool isFile;
    ItemTimes before;
    bool stamped;
    ItemTimes after;
};

// Lets gtest print a failing row by its name rather than dumping the struct's bytes.
void PrintTo(const DecisionCase& c, std::ostream* os) {
    *os << c.name;
}

class SetTimeStampDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(SetTimeStampDecision, WritesOnlyTheTargetTimes) {
    const DecisionCase& c = GetParam();
    EngineOnMemory e;
    // Files and folders are both needed because some rows expect different results for them, as
    // K2_S1_file and K2_S1_folder show.
    c.isFile ? e.fs.AddFile("/item", c.before) : e.fs.AddFolder("/item", c.before);
    e.engine.KoshinDt = c.k;
    e.engine.SakuseDt = c.s;
    e.engine.QuivetOption.StampOldUpdate = c.updateDate;
    e.engine.QuivetOption.StampNewCreate = c.createDate;
    e.engine.QuivetOption.StampOldCreate = c.oldestDate;
    // U and C are set for every row but only surface where K or S is 2; for example, K2_S2 ends
    // with creation C and last write U.
    e.engine.StampUpdateTime = U;
    e.engine.StampCreateTime = C;

    const TStampResult r = e.engine.SetTimeStamp("/item", N, O);

    EXPECT_EQ(r.Stamped, c.stamped);
    // The result must carry the times the item had before the call, whatever the row then changes.
    EXPECT_EQ(r.OldCreationTime, c.before.creation);
    EXPECT_EQ(r.OldAccessTime, c.before.lastAccess);
    EXPECT_EQ(r.OldWriteTime, c.before.lastWrite);
    const ItemTimes now = e.fs.At("/item").times;
    EXPECT_EQ(Local(now.creation), Local(c.after.creation));
    EXPECT_EQ(Local(now.lastAccess), Local(c.after.lastAccess));
    EXPECT_EQ(Local(now.lastWrite), Local(c.after.lastWrite));
    // A row whose targets already match, such as K0_Sm1_equal_keep, must still report stamped
    // while causing no write.
    const bool changed = now.creation != c.before.creation || now.lastAccess != c.before.lastAccess ||
                         now.lastWrite != c.before.lastWrite;
    EXPECT_EQ(e.fs.writes, changed ? 1 : 0) << "an item is written only when a target time differs";
}

// OA lies before N and LateAccess after it, so this pair separates rows where the access time is
// moved up to N from rows where it is left alone.
const ItemTimes kOld = Times(OC, OA, OW);
const ItemTimes kOldLateAccess = Times(OC, LateAccess, OW);

// In these rows the access time becomes N only when K is 0 or 1, S is 1 or -1, and the old access
// time is before N, as in K0_Sm1_bump. An out-of-range value (K 7 with S 2, or S 5 with K 2)
// leaves every time alone and reports not stamped, yet K 0 with S 7 still sets last write to N.
// With both creation flags on, creation follows the oldest date O.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetTimeStampDecision,
    ::testing::Values(
        DecisionCase{"K0_S0_keep", 0, 0, false, false, false, false, kOld, true, kOld},
        DecisionCase{"K0_Sm1_bump", 0, -1, false, false, true, false, kOld, true, Times(O, N, OW)},
        DecisionCase{"K0_Sm1_equal_keep", 0, -1, false, false, true, false, Times(O, LateAccess, OW), true,
                     Times(O, LateAccess, OW)},
        DecisionCase{"K0_S1_no_bump", 0, 1, false, true, false, false, kOldLateAccess, true, Times(N, LateAccess, OW)},
        DecisionCase{"K2_S2", 2, 2, false, false, false, false, kOld, true, Times(C, OA, U)},
        DecisionCase{"K2_S0", 2, 0, false, false, false, false, kOld, true, Times(OC, OA, U)},
        DecisionCase{"K2_S1_file", 2, 1, false, true, false, true, kOld, true, Times(OC, OA, U)},
        DecisionCase{"K2_S1_folder", 2, 1, false, true, false, false, kOld, true, Times(N, OA, U)},
        DecisionCase{"K2_Sm1_folder", 2, -1, false, false, true, false, kOld, true, Times(O, OA, U)},
        DecisionCase{"K2_S5_nothing", 2, 5, false, false, false, false, kOld, false, kOld},
        DecisionCase{"S2_K0", 0, 2, false, false, false, false, kOld, true, Times(C, OA, OW)},
        DecisionCase{"S2_K1_file", 1, 2, false, false, false, true, kOld, true, Times(C, OA, OW)},
        DecisionCase{"S2_K1_folder", 1, 2, false, false, false, false, kOld, true, Times(C, OA, N)},
        DecisionCase{"S2_Km1_folder", -1, 2, true, false, false, false, kOld, true, Times(C, OA, O)},
        DecisionCase{"S2_K7_nothing", 7, 2, false, false, false, false, kOld, false, kOld},
        DecisionCase{"K1_no_creation", 1, 0, false, false, false, false, kOld, true, Times(OC, OA, N)},
        DecisionCase{"Km1_no_creation", -1, 0, true, false, false, false, kOld, true, Times(OC, OA, O)},
        DecisionCase{"K1_oldest_bump", 1, -1, false, false, true, false, kOld, true, Times(O, N, N)},
        DecisionCase{"K1_newest_bump", 1, 1, false, true, false, false, kOld, true, Times(N, N, N)},
        DecisionCase{"K1_newest_no_bump", 1, 1, false, true, false, false, kOldLateAccess, true,
                     Times(N, LateAccess, N)},
        DecisionCase{"K1_both_creation_flags_follow_oldest", 1, 1, false, true, true, false, kOld, true,
                     Times(O, N, N)},
        DecisionCase{"K1_already_right", 1, 0, false, false, false, false, Times(OC, OA, N), true, Times(OC, OA, N)},
        DecisionCase{"K0_S7_falls_to_last_write", 0, 7, false, false, false, false, kOld, true, Times(OC, OA, N)}),
    [](const auto& info) { return std::string(info.param.name); });

// SimulationMode 1 reports stamped even though the folder keeps 11:00 rather than N. Mode 2
// reports stamped only when the folder already holds N. No mode writes.
TEST(SetTimeStamp, TrialRunsWriteNothing) {
    struct Case {
        std::uint32_t mode;
        TDateTime folderTime;
        bool stamped;
    } cases[] = {
        {1, Date(2021, 3, 1, 11), true},  // trial: reported as if written
        {2, Date(2021, 3, 1, 11), false}, // other modes: only what is already right
        {2, N, true},
    };
    for (const Case& c : cases) {
        EngineOnMemory e;
        e.SetModes(1, 0);
        e.engine.QuivetOption.SimulationMode = c.mode;
        e.fs.AddFolder("/d", At(c.folderTime));
        EXPECT_EQ(e.engine.SetTimeStamp("/d", N, O).Stamped, c.stamped) << c.mode;
        EXPECT_EQ(e.fs.writes, 0);
        EXPECT_EQ(e.fs.At("/d").times.lastWrite, Ft(c.folderTime));
    }
}

TEST(SetTimeStamp, TrialRunConfirmsOnlyWhatItRemembered) {
    // Creation time follows the oldest date, but the trial never "wrote" a creation time: the read-back sees 0.
    EngineOnMemory e;
    e.SetModes(0, -1);
    e.engine.QuivetOption.SimulationMode = 1;
    e.fs.AddFolder("/d", Times(OC, LateAccess, OW));
    // The trial still reports stamped, because the creation time it never recorded is not held
    // against it.
    EXPECT_TRUE(e.engine.SetTimeStamp("/d", N, O).Stamped);
    EXPECT_EQ(e.fs.writes, 0);
}

TEST(SetTimeStamp, TwoSecondStoreStillConfirms) {
    EngineOnMemory e;
    e.SetModes(1, 0);
    e.fs.twoSecondWrites = true;
    e.fs.AddFolder("/fat", At(OW));
    // odd is one second past an even second; the store drops it to 12:00:00, and the call must
    // still count the item as stamped.
    const TDateTime odd = Date(2021, 3, 1, 12, 0, 1);
    EXPECT_TRUE(e.engine.SetTimeStamp("/fat", odd, odd).Stamped);
    EXPECT_EQ(Local(e.fs.At("/fat").times.lastWrite), Date(2021, 3, 1, 12));
}

TEST(SetTimeStamp, FailuresReportNotStamped) {
    EngineOnMemory e;
    e.SetModes(1, 0);
    e.fs.AddFolder("/locked", At(OW)).refuseOpen = true;
    e.fs.AddFolder("/readonly", At(OW)).refuseReadWrite = true;
    e.fs.AddFolder("/readonly-right", At(N)).refuseReadWrite = true;
    e.fs.AddFolder("/nowrite", At(OW)).refuseWrite = true;

    const TStampResult locked = e.engine.SetTimeStamp("/locked", N, O);
    EXPECT_FALSE(locked.Stamped);
    // When the item cannot be opened, the old times come back as 0.
    EXPECT_EQ(locked.OldWriteTime, Ft(0));
    EXPECT_EQ(locked.OldCreationTime, Ft(0));
    EXPECT_FALSE(e.engine.SetTimeStamp("/readonly", N, O).Stamped);
    EXPECT_TRUE(e.engine.SetTimeStamp("/readonly-right", N, O).Stamped) << "no write needed";
    EXPECT_FALSE(e.engine.SetTimeStamp("/nowrite", N, O).Stamped);
    EXPECT_FALSE(e.engine.SetTimeStamp("/missing", N, O).Stamped);
}

TEST(SetTimeStamp, WithoutSettableCreationTimesNoneIsWrittenOrClaimed) {
    EngineOnMemory e;
    e.fs.creationTimeSettable = false;
    e.fs.AddFolder("/a", kOld);
    e.fs.AddFolder("/b", kOld);
    e.SetModes(1, -1);
    // Where creation cannot be set, last write is still stamped to N but the access time is not
    // moved, unlike K1_oldest_bump in the table.
    EXPECT_TRUE(e.engine.SetTimeStamp("/a", N, O).Stamped);
    EXPECT_EQ(e.fs.At("/a").times.lastAccess, Ft(OA)) << "no access bump";
    EXPECT_EQ(e.fs.At("/a").times.lastWrite, Ft(N));
    // With S -1 only the creation time would change, so /b is reported unstamped and is not
    // written. The single write counted is /a's.
    e.SetModes(0, -1);
    EXPECT_FALSE(e.engine.SetTimeStamp("/b", N, O).Stamped) << "the read-back finds the creation time unchanged";
    EXPECT_EQ(e.fs.writes, 1);
}

TEST(SetTimeStamp, RealFolderAndFile) {
    TempDir dir;
    const std::string folder = dir.MakeFolder("photos");
    const std::string file = dir.MakeFile("photos/a.txt", "x");
    SetRealTimes(folder, FromUnixSeconds(1500000000));
    SetRealTimes(file, FromUnixSeconds(1500000000));
    TQuivet engine(SystemFileSystem(), kTestZone);
    engine.KoshinDt = 1;
    engine.SakuseDt = -1;
    engine.QuivetOption.StampOldCreate = true;
    for (const std::string& path : {folder, file}) {
        EXPECT_TRUE(engine.SetTimeStamp(path, N, O).Stamped) << path;
        const ItemTimes after = RealTimes(path);
        EXPECT_EQ(after.lastWrite, Ft(N)) << path;
        // The access bump is checked only where creation times cannot be set, since there it must
        // not happen.
        if (!SystemFileSystem().CanSetCreationTime()) {
            EXPECT_EQ(after.lastAccess, FromUnixSeconds(1500000000)) << "no access bump where creation cannot be set";
        }
    }
    // A second pass finds everything right and stays stamped.
    EXPECT_TRUE(engine.SetTimeStamp(folder, N, O).Stamped);
}

} // namespace
} // namespace quivet::test
