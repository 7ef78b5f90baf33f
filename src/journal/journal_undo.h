// Undoing a run from its journal: each item gets back its old times, but only while it still has the times the
// run gave it; an item changed since is left alone and reported.
#pragma once

#include "engine/quivet_records.h"
#include "journal/undo_journal.h"
#include "platform/file_system.h"
#include "platform/time_zone.h"

#include <atomic>
#include <functional>
#include <string>

namespace quivet {

enum class UndoOutcome { Restored, Kept, Failed };

struct UndoItem {
    const JournalEntry* entry = nullptr;
    UndoOutcome outcome = UndoOutcome::Failed;
    StampFailure failure;          // why it was kept or failed; empty when restored
    std::optional<ExactTimes> now; // the times it had when undo looked at it
};

struct UndoCounts {
    std::size_t restored = 0;
    std::size_t kept = 0;
    std::size_t failed = 0;
};

// Goes through the journal newest entry first, reaching each item by its path from the root folder by folder,
// never following a symbolic link on the way or at the end (such an item is kept and reported). A trial changes nothing
// and reports what would happen. `report` is called once per entry looked at; a set `stop` ends the undo before
// the next entry.
UndoCounts UndoRun(FileSystem& fs, const UndoJournal& journal, bool trial,
                   const std::function<void(const UndoItem&)>& report, const std::atomic<bool>* stop = nullptr);

// The results row of one undone item: its times after undo (the old ones when restored) and the ones before.
TTimeStampedEventArgs UndoReport(const UndoItem& item, const TimeZone& zone);

} // namespace quivet
