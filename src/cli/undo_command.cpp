/*
 * An undo runs from a journal. An UndoSession is opened, and the user is warned when the journal
 * was cut short or did not end. One result row per item is streamed into a ResultSink and each
 * item not restored is named, then the counts are printed and the sink is finished. Sink errors
 * are caught into sinkFailure, so the undo itself always runs to the end.
 */
#include "cli/undo_command.h"
#include "cli/cli_messages.h"

#include "cli/result_sink.h"
#include "export/result_row.h"
#include "launch/exit_status.h"
#include "session/undo_session.h"

#include <optional>
#include <ostream>

namespace quivet::cli {
int RunUndo(const std::string& journalFile, bool trial, const std::optional<std::string>& outputFile,
            ResultsFormat format, std::ostream& out, std::ostream& err) {
    // The optional lets the session be built inside the try yet live past it.
    std::optional<UndoSession> session;
    try {
        session.emplace(journalFile, trial);
    } catch (const std::exception& error) {
        err << "quivet-cli: " << journalFile << ": " << error.what() << "\n";
        return kExitUsage;
    }
    const UndoJournal& journal = session->Journal();
    if (journal.cutShort) {
        err << "quivet-cli: "
            << Say("%1: the last line is incomplete (the run was cut off while writing it; its item was not changed)",
                   {journalFile})
            << "\n";
    } else if (!journal.ended) {
        err << "quivet-cli: " << Say("%1: the run did not end normally; undoing what it did", {journalFile}) << "\n";
    }
    ResultSink sink(outputFile, out, format);
    std::string sinkFailure;
    UndoEvents events;
    events.OnItem = [&](const UndoItem& item, const TTimeStampedEventArgs& report) {
        // After the first failed Add no more rows are offered, but the undo goes on.
        if (sinkFailure.empty()) {
            try {
                sink.Add(RowFromReport(report), !report.IsFolder, report.Failure);
            } catch (const std::exception& error) {
                sinkFailure = error.what();
            }
        }
        if (item.outcome != UndoOutcome::Restored) {
            err << "quivet-cli: " << report.PathName << ": " << FailureText(item.failure) << "\n";
        }
    };
    session->Run(std::move(events));
    const UndoCounts counts = session->Finish();
    err << "quivet-cli: "
        << Say(trial ? "would restore %1, kept %2, failed %3 of %4 items"
                     : "restored %1, kept %2, failed %3 of %4 items",
               {std::to_string(counts.restored), std::to_string(counts.kept), std::to_string(counts.failed),
                std::to_string(journal.entries.size())})
        << "\n";
    // Finish is skipped when Add already failed; the earlier message is the one printed.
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
    // An output failure wins over the outcome of the items; otherwise any kept or failed item
    // gives kExitNotStamped.
    return counts.kept + counts.failed == 0 ? kExitDone : kExitNotStamped;
}

} // namespace quivet::cli
