// The folder of undo journals in the user's data folder: one journal per real run, the newest ones kept.
#pragma once

#include "journal/journal_writer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quivet {

constexpr std::size_t kJournalsKept = 20;

// "$XDG_DATA_HOME/quivet/journals" (or ~/.local/share/...); nullopt when the user's data folder is unknown.
std::optional<std::string> DefaultJournalFolder();

// A new journal's path in `folder`, named by the run's start (UTC) so names sort by age; the folder is created
// private when missing. Throws std::runtime_error when the folder cannot be made.
std::string NewJournalPath(const std::string& folder, std::int64_t startedUnixSeconds);

// Removes all but the `keep` newest journals of `folder`.
void PruneJournals(const std::string& folder, std::size_t keep = kJournalsKept);

// The journal of a real run starting now: `file` when given (a new file), else a new one in the default
// folder, whose oldest journals then go. Throws std::runtime_error naming the file or folder.
std::unique_ptr<JournalWriter> StartRunJournal(const std::optional<std::string>& file);

// The journals of `folder` whose runs were not undone to their end, newest first.
std::vector<std::string> UndoableJournals(const std::string& folder);
// Notes beside `journal` that its run was undone to its end.
IoResult MarkUndone(const std::string& journal);

// The newest journal of `folder`; nullopt when there is none.
std::optional<std::string> LatestJournal(const std::string& folder);

} // namespace quivet
