// The undo journal of a run: for every item the run wrote, its path, the exact times it had before and the
// times the run gave it. Its text form (version 1) is described in the README.
#pragma once

#include "platform/file_system.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quivet {

constexpr int kUndoJournalVersion = 1;

// A journal that cannot be read: not a journal, a newer version, or a damaged line (the message says which).
class JournalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct JournalEntry {
    std::string path;
    bool isFolder = false;
    ExactTimes old;
    // The times the run wrote; the ones it left unchanged are empty.
    std::optional<ExactTime> newCreation;
    std::optional<ExactTime> newAccess;
    std::optional<ExactTime> newWrite;
};

struct UndoJournal {
    int version = kUndoJournalVersion;
    std::optional<std::int64_t> started; // Unix seconds of the run's start
    std::vector<JournalEntry> entries;   // in the order the run wrote them
    bool ended = false;                  // the run ended and closed its journal
    bool cutShort = false;               // the last line was incomplete (a run killed while writing it)
};

std::string FormatJournalHeader(std::int64_t startedUnixSeconds);
std::string FormatJournalEntry(const JournalEntry& entry);
std::string FormatJournalEnd(std::size_t entryCount);

// Reads a journal's bytes. An incomplete last line is left out (cutShort); anything else that is not as
// written throws JournalError, so that no item is ever restored from a guess.
UndoJournal ParseJournal(std::string_view bytes);

} // namespace quivet
