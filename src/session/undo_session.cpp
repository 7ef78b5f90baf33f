#include "session/undo_session.h"

#include "journal/journal_folder.h"
#include "platform/path_info.h"
#include "settings/file_bytes.h"
#include "vocabulary/path_arithmetic.h"

namespace quivet {
namespace {

// A journal holds one line of about 120 bytes per item: this bounds it at some ten million items.
constexpr std::size_t kMaxJournalBytes = std::size_t{2} << 30;

// A journal of the user's journal folder, which the window offers; a file named on the command line gets no mark
// beside it.
bool IsKeptJournal(const std::string& journal) {
    const std::optional<std::string> folder = DefaultJournalFolder();
    return folder && SystemPathInfo().SamePath(ParentOfPath(journal), *folder);
}

} // namespace

UndoSession::UndoSession(std::string journalFile, bool trial, FileSystem& fs, const TimeZone& zone)
    : _journalFile(std::move(journalFile)), _trial(trial), _fs(fs), _zone(zone),
      _journal(ParseJournal(ReadFileBytes(_journalFile, kMaxJournalBytes))) {}

UndoSession::~UndoSession() {
    Stop();
    _thread.Finish();
}

void UndoSession::Run(UndoEvents events) {
    _counts = UndoRun(
        _fs, _journal, _trial,
        [&](const UndoItem& item) {
            _done.fetch_add(1, std::memory_order_relaxed);
            if (events.OnItem) {
                events.OnItem(item, UndoReport(item, _zone));
            }
        },
        &_stop);
    const bool toTheEnd = !Stopped() && _counts.failed == 0 &&
                          _counts.restored + _counts.kept + _counts.failed == _journal.entries.size();
    if (!_trial && toTheEnd && IsKeptJournal(_journalFile)) {
        MarkUndone(_journalFile); // only what the window offers depends on it
    }
    if (events.OnEnded) {
        events.OnEnded();
    }
}

void UndoSession::Start(UndoEvents events) {
    _thread.Start([this, events = std::move(events)]() mutable { Run(std::move(events)); });
}

const UndoCounts& UndoSession::Finish() {
    _thread.WaitFor();
    return _counts;
}

} // namespace quivet
