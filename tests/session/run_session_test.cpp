// A run through its session: the journal of a real run comes first or the run does not start; the outcome
// says how it ended.
#include "session_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quivet::test {
namespace {

TEST(RunSession, ARealRunWritesItsJournalFirstAndATrialNone) {
    for (const bool trial : {false, true}) {
        Tree tree;
        const std::string journal = tree.dir / "run.journal";
        RunSession session(tree.Request(trial, journal));
        EXPECT_EQ(Rows(session), 1); // the folder: its file keeps its own time and is no row
        const RunOutcome& outcome = session.Finish();
        EXPECT_FALSE(outcome.stopped || outcome.treeBusy || outcome.journalFailure);
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(std::filesystem::exists(journal), !trial);
        EXPECT_EQ(RealTimes(tree.root).lastWrite == FromUnixSeconds(1'500'000'000), !trial);
    }
}

TEST(RunSession, ARealRunWhoseJournalCannotBeMadeDoesNotStart) {
    Tree tree;
    RunSession session(tree.Request(false, tree.dir / "missing/run.journal"));
    EXPECT_THROW(session.OpenJournal(), std::runtime_error);
    EXPECT_THROW(session.Start({}), std::runtime_error);
    EXPECT_EQ(RealTimes(tree.root).lastWrite, FromUnixSeconds(1'600'000'000));
}

TEST(RunSession, ARunStoppedBeforeItStartsEndsStoppedWithoutWriting) {
    Tree tree;
    RunSession session(tree.Request(false, tree.dir / "run.journal"));
    session.Stop();
    EXPECT_EQ(Rows(session), 0);
    EXPECT_TRUE(session.Finish().stopped);
    EXPECT_EQ(RealTimes(tree.root).lastWrite, FromUnixSeconds(1'600'000'000));
}

} // namespace
} // namespace quivet::test
