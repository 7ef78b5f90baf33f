// Undo through its session: a run undone to its end is no longer offered; a trial or a stopped undo leaves it.
#include "journal/journal_folder.h"
#include "session/undo_session.h"
#include "session_fixture.h"

#include <cstdlib>

namespace quivet::test {
namespace {

// A real run journalled in the user's journal folder (XDG_DATA_HOME pointed into the test's folder).
std::string RunIntoKeptJournal(const Tree& tree) {
    setenv("XDG_DATA_HOME", (tree.dir / "data").c_str(), 1);
    RunRequest request = tree.Request(false, {});
    request.journalFile.reset();
    RunSession session(std::move(request));
    Rows(session);
    const std::vector<std::string> kept = UndoableJournals(*DefaultJournalFolder());
    return kept.empty() ? std::string() : kept.front();
}

TEST(UndoSession, AnUndoneRunIsNoLongerOfferedWhileATrialOrAStoppedUndoLeavesItOffered) {
    Tree tree;
    const std::string journal = RunIntoKeptJournal(tree);
    ASSERT_NE(journal, "");
    const std::string folder = *DefaultJournalFolder();
    for (const bool trial : {true, false}) {
        UndoSession stopped(journal, trial);
        stopped.Stop();
        stopped.Run({});
        EXPECT_EQ(stopped.Finish().restored, 0U);
        EXPECT_EQ(UndoableJournals(folder).size(), 1U);
    }
    UndoSession trial(journal, true);
    trial.Run({});
    EXPECT_EQ(trial.Finish().restored, 1U);
    EXPECT_EQ(UndoableJournals(folder).size(), 1U);
    EXPECT_EQ(RealTimes(tree.root).lastWrite, FromUnixSeconds(1'500'000'000));

    UndoSession undo(journal, false);
    int rows = 0;
    undo.Start({[&rows](const UndoItem&, const TTimeStampedEventArgs&) { ++rows; }, {}});
    EXPECT_EQ(undo.Finish().restored, 1U);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(RealTimes(tree.root).lastWrite, FromUnixSeconds(1'600'000'000));
    EXPECT_TRUE(UndoableJournals(folder).empty());
    EXPECT_TRUE(std::filesystem::exists(journal)) << "the journal itself stays";
}

TEST(UndoSession, AJournalThatCannotBeReadIsRefusedBeforeAnything) {
    Tree tree;
    EXPECT_THROW(UndoSession(tree.dir / "none.journal", false), std::runtime_error);
    EXPECT_THROW(UndoSession(tree.file, false), std::runtime_error);
}

} // namespace
} // namespace quivet::test
