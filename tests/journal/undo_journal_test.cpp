/*
 * Round-trip and damage tests for the journal text format. Entries are written with
 * FormatJournalHeader, FormatJournalEntry and FormatJournalEnd, then read back by ParseJournal
 * into an UndoJournal. One test checks that every field comes back unchanged, even when a path
 * holds the format's separators. One cuts a journal at every byte, with and without trailing
 * zeros, and expects only whole entry lines, with cutShort and ended set to match. One feeds
 * broken inputs and expects a JournalError naming the fault and its line.
 */
#include "journal/undo_journal.h"

#include <gtest/gtest.h>

namespace quivet::test {
namespace {

// Sets the old write time from the arguments, the old access time one second later at nanosecond
// 999999999, and a fixed new write time. Old creation and the other new times stay unset.
JournalEntry Entry(std::string path, bool isFolder, std::int64_t oldSeconds, std::uint32_t oldNanoseconds) {
    JournalEntry entry;
    entry.path = std::move(path);
    entry.isFolder = isFolder;
    entry.old.lastWrite = {oldSeconds, oldNanoseconds};
    entry.old.lastAccess = {oldSeconds + 1, 999999999};
    entry.newWrite = ExactTime{1262304000, 0};
    return entry;
}

// The version with ended false gives the byte length up to each entry, which the cut test uses to
// know where each entry line ends.
std::string SampleJournal(const std::vector<JournalEntry>& entries, bool ended = true) {
    std::string text = FormatJournalHeader(1765000000);
    for (const JournalEntry& entry : entries) {
        text += FormatJournalEntry(entry);
    }
    return ended ? text + FormatJournalEnd(entries.size()) : text;
}

// Compares every optional field as well, so a time left unset must also come back unset.
void ExpectSame(const JournalEntry& a, const JournalEntry& b) {
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(a.isFolder, b.isFolder);
    EXPECT_EQ(a.old.lastWrite, b.old.lastWrite);
    EXPECT_EQ(a.old.lastAccess, b.old.lastAccess);
    EXPECT_EQ(a.old.creation, b.old.creation);
    EXPECT_EQ(a.newWrite, b.newWrite);
    EXPECT_EQ(a.newAccess, b.newAccess);
    EXPECT_EQ(a.newCreation, b.newCreation);
}

TEST(UndoJournal, EveryPathAndTimeComesBackExactly) {
    std::vector<JournalEntry> entries = {
        Entry("/data/photos", true, 1600000000, 123456789),
        // Separators of the format inside a name: spaces, line breaks, tabs, "%" and its escapes.
        Entry("/data/a b\nc\td%41%\r\x7F\x01", false, 1, 1),
        Entry("/data/写真/日本語.jpg", false, -2147483648LL, 0), // before 1970, as ext4 holds
    };
    entries[1].newAccess = ExactTime{5, 600};
    entries[2].old.creation = ExactTime{1500000000, 42};
    entries[2].newCreation = ExactTime{1500000001, 100};
    // Drops this entry's new write time, so the round trip must also keep a missing value missing.
    entries[2].newWrite.reset();

    const UndoJournal journal = ParseJournal(SampleJournal(entries));
    EXPECT_EQ(journal.version, kUndoJournalVersion);
    EXPECT_EQ(journal.started, 1765000000);
    EXPECT_TRUE(journal.ended);
    EXPECT_FALSE(journal.cutShort);
    ASSERT_EQ(journal.entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ExpectSame(journal.entries[i], entries[i]);
    }
    // One line per entry whatever the path holds.
    const std::string line = FormatJournalEntry(entries[1]);
    // The first newline is the last byte, so the line breaks in the path were escaped and cannot
    // split the entry.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
}

TEST(UndoJournal, CutAtAnyByteKeepsTheCompleteEntriesAndNothingElse) {
    const std::vector<JournalEntry> entries = {Entry("/t/one", true, 100, 1), Entry("/t/two words", false, 200, 2),
                                               Entry("/t/three", true, 300, 3)};
    const std::string whole = SampleJournal(entries);
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const std::string_view cut(whole.data(), length);
        UndoJournal journal;
        ASSERT_NO_THROW(journal = ParseJournal(cut)) << "cut at " << length;
        // Only entries whose line is complete count: an item is written only after its line.
        std::size_t complete = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string upTo =
                SampleJournal({entries.begin(), entries.begin() + static_cast<long>(i) + 1}, false);
            // Entry i is complete when the cut reaches the end of its line. For example, a cut
            // exactly after the second entry's newline gives 2, and one byte shorter gives 1.
            complete += length >= upTo.size() ? 1 : 0;
        }
        ASSERT_EQ(journal.entries.size(), complete) << "cut at " << length;
        // An empty text or one not ending in a newline counts as cut short. Only the full text,
        // including its end line, counts as ended.
        EXPECT_EQ(journal.cutShort, length == 0 || cut.back() != '\n') << "cut at " << length;
        EXPECT_EQ(journal.ended, length == whole.size());
        // A killed run leaves the space it allocated ahead as zeros after the cut: read the same.
        const UndoJournal padded = ParseJournal(std::string(cut) + std::string(5000, '\0'));
        EXPECT_EQ(padded.entries.size(), complete) << "cut at " << length;
        EXPECT_EQ(padded.cutShort, journal.cutShort) << "cut at " << length;
    }
}

TEST(UndoJournal, DamagedJournalsAreRefusedWithTheLine) {
    const std::string header = "quivet-undo-journal 1\nstarted 5\n";
    const std::string good = "T D 1.000000000 2.000000000 3.000000000 - - - /x\n";
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"hello\n", "not an undo journal"},
        {"quivet-undo-journal x\n", "not an undo journal"},
        {"quivet-undo-journal 2\n" + good, "journal version 2 is newer"},
        {header + "T D 1.000000000 2.000000000 3.000000000 - - -\n", "line 3: not an entry"},
        {header + "T X 1.000000000 2.000000000 3.000000000 - - - /x\n", "line 3: not an entry"},
        {header + "T D 1.00000000 2.000000000 3.000000000 - - - /x\n", "line 3: a time"},
        {header + "T D 1.-00000001 2.000000000 3.000000000 - - - /x\n", "line 3: a time"},
        {header + "T D x.000000000 2.000000000 3.000000000 - - - /x\n", "line 3: a time"},
        {header + "T D 1.000000000 2.000000000 3.000000000 - - - /x%4\n", "line 3: a %-escape"},
        {header + "T D 1.000000000 2.000000000 3.000000000 - - - /x%G0\n", "line 3: a %-escape"},
        {header + "T D 1.000000000 2.000000000 3.000000000 - - - \n", "line 3: the path is empty"},
        {header + good + "ended 2\n", "line 4: the end line"},
        {header + good + "ended 1\n" + good, "line 5: a line after the end"},
        {header + "\n", "line 3: not a line"},
        {"quivet-undo-journal 1\nstarted x\n", "line 2: the start time"},
    };
    for (const auto& c : cases) {
        try {
            ParseJournal(c.bytes);
            // Reached only when nothing was thrown, so accepting damaged bytes fails the test.
            ADD_FAILURE() << "accepted: " << c.bytes;
        } catch (const JournalError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace quivet::test
