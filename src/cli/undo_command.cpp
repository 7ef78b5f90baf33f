#include "cli/undo_command.h"
#include "cli/cli_messages.h"

#include "cli/result_sink.h"
#include "export/result_row.h"
#include "journal/journal_undo.h"
#include "launch/exit_status.h"
#include "settings/file_bytes.h"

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
        err << "quivet-cli: "
            << Say("%1: the last line is incomplete (the run was cut off while writing it; its item was not changed)",
                   {journalFile})
            << "\n";
    } else if (!journal.ended) {
        err << "quivet-cli: " << Say("%1: the run did not end normally; undoing what it did", {journalFile}) << "\n";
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
            err << "quivet-cli: " << report.PathName << ": " << FailureText(item.failure) << "\n";
        }
    });
    err << "quivet-cli: "
        << Say(trial ? "would restore %1, kept %2, failed %3 of %4 items"
                     : "restored %1, kept %2, failed %3 of %4 items",
               {std::to_string(counts.restored), std::to_string(counts.kept), std::to_string(counts.failed),
                std::to_string(journal.entries.size())})
        << "\n";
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
