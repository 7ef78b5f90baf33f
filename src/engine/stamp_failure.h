// Why an item was not stamped (or not undone) or its folder not read: a kind, which each front end puts in
// the words of its interface language, and the system's own reason where there is one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quivet {

enum class FailureKind : std::uint8_t {
    None,
    FolderNotRead,       // the folder cannot be opened or listed
    TimesNotSet,         // the system refused the write
    DateNotHeld,         // the item's file system cannot hold the date (the reason is the date)
    JournalNotWritten,   // the undo journal cannot be written, so the run ends before writing
    JournalTimesNotRead, // the item's times cannot be read for the undo journal
    CreationNotSettable, // creation times cannot be set on this file system
    OtherTimeStored,     // the file system stored another time than was written
    NotOpened,           // undo: the item cannot be opened
    TimesNotRead,        // undo: the item's times cannot be read
    PathThroughLink,     // undo: kept, its path now passes through a symbolic link
    NoLongerFolder,      // undo: kept, the folder is something else now
    NoLongerFile,        // undo: kept, the file is something else now
    ChangedAfterRun,     // undo: kept, its times changed after the run
};

struct StampFailure {
    FailureKind kind = FailureKind::None;
    std::string reason; // the system's reason or the date; empty for kinds that need none

    bool empty() const { return kind == FailureKind::None; }
    bool operator==(const StampFailure&) const = default;
};

// The failure's text in English with "%1" where its reason goes; the front ends translate from it.
std::string_view EnglishFailureFormat(FailureKind kind);
// The failure in English, as logs have always shown it ("cannot set times: Read-only file system").
std::string EnglishText(const StampFailure& failure);

} // namespace quivet
