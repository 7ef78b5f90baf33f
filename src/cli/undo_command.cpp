#include "cli/undo_command.h"

#include "cli/result_sink.h"
#include "files/exit_status.h"
#include "files/file_bytes.h"
#include "files/journal_undo.h"
#include "files/result_row.h"

#include <ostream>

namespace quivet::cli {
namespace {

// A journal holds one line of about 120 bytes per item: this bounds it at some ten million items.
constexpr std::size_t kMaxJournalBytes = std::size_t{2} << 30;

} // namespace

int RunUndo(const std::string& journalFile, bool trial, const std::optional<std::string>& outputFile, std::ostream& out,
            std::ostream& err) {
    UndoJournal journal;
    try {
        journal = ParseJournal(ReadFileBytes(journalFile, kMaxJournalBytes));
    } catch (const std::exception& error) {
        err << "quivet-cli: " << journalFile << ": " << error.what() << "\n";
        return kExitUsage;
    }
    if (journal.cutShort) {
        err << "quivet-cli: " << journalFile
            << ": the last line is incomplete (the run was cut off while writing it; its item was not changed)\n";
    } else if (!journal.ended) {
        err << "quivet-cli: " << journalFile << ": the run did not end normally; undoing what it did\n";
    }
    ResultSink sink(outputFile, out);
    std::string sinkFailure;
    const UndoCounts counts = UndoRun(SystemFileSystem(), journal, trial, [&](const UndoItem& item) {
        const TTimeStampedEventArgs report = UndoReport(item, SystemTimeZone());
        if (sinkFailure.empty()) {
            try {
                sink.Add(RowFromReport(report), !report.IsFolder);
            } catch (const std::exception& error) {
                sinkFailure = error.what();
            }
        }
        if (item.outcome != UndoOutcome::Restored) {
            err << "quivet-cli: " << report.PathName << ": " << item.reason << "\n";
        }
    });
    err << "quivet-cli: " << (trial ? "would restore " : "restored ") << counts.restored << ", kept " << counts.kept
        << ", failed " << counts.failed << " of " << journal.entries.size() << " items\n";
    if (sinkFailure.empty()) {
        try {
            sink.Finish();
        } catch (const std::exception& error) {
            sinkFailure = error.what();
        }
    }
    if (!sinkFailure.empty()) {
        err << "quivet-cli: " << sinkFailure << "\n";
        return kExitOutputFailed;
    }
    return counts.kept + counts.failed == 0 ? kExitDone : kExitNotStamped;
}

} // namespace quivet::cli
