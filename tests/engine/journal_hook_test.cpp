// The engine notes every item in the undo journal before writing it, and ends the run when it cannot.
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace quivet::test {
namespace {

const TDateTime Old = Date(2010, 1, 1);
const TDateTime A = Date(2021, 1, 1, 10);

struct FakeJournal final : StampJournal {
    struct Line {
        std::string path;
        bool isFolder;
        ExactTimes old;
        std::optional<FileTime> lastWrite;
    };
    std::vector<Line> lines;
    std::vector<std::string> refused; // the recorded items whose write was refused
    std::size_t failAt = SIZE_MAX;    // the record that fails
    MemoryFileSystem* fs = nullptr;

    IoResult Record(const std::string& path, bool isFolder, const ExactTimes& old, const FileTime*, const FileTime*,
                    const FileTime* lastWrite) override {
        if (lines.size() == failAt) {
            return IoResult::Failed("No space left on device");
        }
        // The item is still untouched when its line is written.
        EXPECT_EQ(ExactFromFileTime(fs->At(path).times.lastWrite), old.lastWrite) << path;
        lines.push_back({path, isFolder, old, lastWrite ? std::optional(*lastWrite) : std::nullopt});
        return {};
    }
    void RecordedWriteFailed() override { refused.push_back(lines.back().path); }
};

// A real or trial run over /r with three sub-folders, each changing, noted in `journal`; the file system
// refuses to write the times of `refusing`.
void RunOnTree(EngineOnMemory& e, FakeJournal& journal, std::uint32_t simulationMode = 0,
               const std::string& refusing = {}) {
    e.fs.AddFolder("/r", At(Old));
    for (const char* sub : {"/r/a", "/r/b", "/r/c"}) {
        e.fs.AddFolder(sub, At(Old)).refuseWrite = sub == refusing;
        e.fs.AddFile(std::string(sub) + "/f", At(A));
    }
    journal.fs = &e.fs;
    e.engine.Journal = &journal;
    e.engine.QuivetOption.SimulationMode = simulationMode;
    e.engine.PathName = "/r\r\n";
    e.engine.Execute();
}

TEST(JournalHook, EveryWriteIsNotedFirstWithTheOldTimes) {
    EngineOnMemory e;
    FakeJournal journal;
    RunOnTree(e, journal);
    ASSERT_EQ(journal.lines.size(), 4u);
    EXPECT_EQ(static_cast<int>(journal.lines.size()), e.fs.writes);
    EXPECT_EQ(journal.lines.back().path, "/r");
    EXPECT_TRUE(journal.lines.back().isFolder);
    EXPECT_EQ(journal.lines.back().old.lastWrite, ExactFromFileTime(Ft(Old)));
    EXPECT_EQ(journal.lines.back().lastWrite, Ft(A));
    EXPECT_TRUE(e.engine.TerminateError().empty());
}

TEST(JournalHook, ARefusedWriteIsToldToTheJournalAfterItsLine) {
    EngineOnMemory e;
    FakeJournal journal;
    RunOnTree(e, journal, 0, "/r/b");
    ASSERT_EQ(journal.lines.size(), 4u) << "every write is still noted before it is tried";
    EXPECT_EQ(journal.refused, std::vector<std::string>{"/r/b"});
    EXPECT_EQ(e.fs.writes, 3);
    EXPECT_TRUE(e.engine.TerminateError().empty()) << "a refused write does not end the run";
}

TEST(JournalHook, TrialRunsAndUnchangedItemsAreNotNoted) {
    EngineOnMemory e;
    FakeJournal journal;
    RunOnTree(e, journal, 1);
    EXPECT_TRUE(journal.lines.empty());
}

TEST(JournalHook, AJournalThatCannotBeWrittenStopsTheRunBeforeTheWrite) {
    EngineOnMemory e;
    FakeJournal journal;
    journal.failAt = 1;
    RunOnTree(e, journal);
    EXPECT_EQ(e.fs.writes, 1); // only the item noted before the failure
    EXPECT_EQ(Local(e.fs.At("/r/b").times.lastWrite), Old);
    EXPECT_EQ(Local(e.fs.At("/r").times.lastWrite), Old);
    EXPECT_TRUE(e.engine.Terminated());
    EXPECT_NE(e.engine.TerminateError().find("the undo journal cannot be written: No space left on device"),
              std::string::npos)
        << e.engine.TerminateError();
    const TTimeStampedEventArgs* row = e.ReportFor("/r/b");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->Stamped);
    EXPECT_NE(EnglishText(row->Failure).find("undo journal"), std::string::npos) << EnglishText(row->Failure);
}

} // namespace
} // namespace quivet::test
