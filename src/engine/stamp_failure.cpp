/*
 * Turns a stamping failure into English text. EnglishFailureFormat gives each kind's text, with
 * "%1" marking where the reason goes, and EnglishText puts the failure's reason into that slot.
 */
#include "engine/stamp_failure.h"

namespace quivet {

std::string_view EnglishFailureFormat(FailureKind kind) {
    switch (kind) {
    case FailureKind::None:
        // None maps to empty text, so an item with no failure gets no words.
        return "";
    case FailureKind::FolderNotRead:
        return "cannot read folder: %1";
    case FailureKind::TimesNotSet:
        return "cannot set times: %1";
    case FailureKind::DateNotHeld:
        // For this kind the reason is the date text that CheckTimesFit formats from the rejected
        // time.
        return "cannot set times: the file system cannot hold the date %1";
    case FailureKind::JournalNotWritten:
        return "cannot set times: the undo journal cannot be written: %1";
    case FailureKind::JournalTimesNotRead:
        return "cannot set times: its times cannot be read for the undo journal";
    case FailureKind::CreationNotSettable:
        return "creation times cannot be set on this file system";
    case FailureKind::OtherTimeStored:
        return "the file system stored another time than was written";
    case FailureKind::NotOpened:
        return "cannot be opened: %1";
    case FailureKind::TimesNotRead:
        return "its times cannot be read";
    case FailureKind::PathThroughLink:
        return "its path now passes through a symbolic link: left as it is";
    case FailureKind::NoLongerFolder:
        return "is no longer a folder";
    case FailureKind::NoLongerFile:
        return "is no longer a file";
    case FailureKind::ChangedAfterRun:
        return "changed after the run: left as it is";
    }
    // Reached only for a value outside the named kinds, which then reads as no failure.
    return "";
}

std::string EnglishText(const StampFailure& failure) {
    std::string text(EnglishFailureFormat(failure.kind));
    // Only the first "%1" is replaced, and kinds whose text has none drop the reason. For example,
    // NotOpened with "Access is denied" gives "cannot be opened: Access is denied".
    if (const auto at = text.find("%1"); at != std::string::npos) {
        text.replace(at, 2, failure.reason);
    }
    return text;
}

} // namespace quivet
