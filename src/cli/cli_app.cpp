/*
 * Entry point of the command-line tool. RunCli parses the arguments and handles the commands that
 * need no folders. Otherwise it builds a RunRequest from the settings file, the folder-list file,
 * the options and the paths, checks the output targets, and then undoes a journal, writes settings
 * or dates the folders. Run starts a RunSession whose events arrive on the engine thread. The main
 * thread polls every 100 ms for a stop request and draws the progress line, then writes out the
 * results and turns the outcome into an exit status. Usage and output errors become messages on
 * err and exit codes.
 */
#include "cli/cli_app.h"
#include "cli/cli_messages.h"

#include "cli/cli_options.h"
#include "cli/file_inspection.h"
#include "cli/progress_line.h"
#include "cli/result_sink.h"
#include "cli/run_summary.h"
#include "cli/shell_completion.h"
#include "cli/undo_command.h"
#include "export/output_file.h"
#include "export/result_row.h"
#include "launch/exit_status.h"
#include "platform/path_info.h"
#include "session/run_session.h"
#include "settings/folder_list_file.h"
#include "settings/list_text.h"
#include "settings/listed_folders.h"
#include "settings/option_file.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <ostream>

namespace quivet::cli {
namespace {

// Exit status for commands that finish without a dating run; it has the same value as a run in
// which everything was stamped.
constexpr int kExitStamped = kExitDone;

// A folder given to the run: absolute, and a symbolic link stands for its target.
std::string ResolveFolder(const std::string& argument) {
    const PathInfo& paths = SystemPathInfo();
    std::string path = paths.AbsolutePath(argument);
    // A path that is neither a folder nor missing may be a symbolic link; one level of its target
    // is taken, and that target is then classified again.
    if (paths.Kind(path) == PathKind::Other) {
        if (const auto target = paths.LinkTarget(path)) {
            path = *target;
        }
    }
    switch (paths.Kind(path)) {
    case PathKind::Folder:
        return path;
    case PathKind::Missing:
        throw UsageError(Say("folder not found: %1", {argument}));
    default:
        throw UsageError(Say("%1: not a folder", {argument}));
    }
}

// Checked folders of a list; a listed entry that is no folder is skipped with a warning.
void AddCheckedFolders(const std::string& listText, std::vector<std::string>& folders, std::ostream& err) {
    // Entries in the list that are not folders are only reported; the rest are still used.
    ListedFolders listed = CheckedListedFolders(listText);
    for (const SkippedListEntry& skipped : listed.skipped) {
        err << "quivet-cli: " << Say("%1: %2, skipped", {skipped.path, skipped.reason}) << "\n";
    }
    folders.insert(folders.end(), listed.folders.begin(), listed.folders.end());
}

RunRequest PrepareRun(const CliOptions& cli, std::ostream& err) {
    RunRequest request;
    // Collected apart from request so that the paths on the command line come first in
    // request.folders and the listed folders follow them.
    std::vector<std::string> listed;
    if (cli.command.settingsFile) {
        request.option = ReadOptionFile(*cli.command.settingsFile);
        if (request.option.IsFolderList) {
            AddCheckedFolders(request.option.FolderListItems, listed, err);
        }
    }
    if (cli.command.foldersFile) {
        const ListFileContents contents = LoadListFile(*cli.command.foldersFile);
        // A folder-list file may itself be an option file; only its folder list is used here.
        AddCheckedFolders(contents.isOptionFile ? contents.options.FolderListItems : ListItemsToText(contents.folders),
                          listed, err);
    }
    request = ApplyCliOptions(cli, std::move(request));
    // Checked after the command-line options are applied, because they can set the date or turn
    // stamping on.
    if (request.option.StampEmptyFolder && !IsGivenDateInRange(request.option.EmptyFolderTime)) {
        throw UsageError(Say("the date for empty folders (%1) is outside 1980/01/01 to 2107/12/31, the dates file "
                             "systems can hold",
                             {FormatDateTimeText(request.option.EmptyFolderTime)}));
    }
    for (const std::string& path : cli.paths) {
        request.folders.push_back(ResolveFolder(path));
    }
    request.folders.insert(request.folders.end(), listed.begin(), listed.end());
    return request;
}

int WriteSettings(const std::string& file, RunRequest request) {
    // Folders given on this run replace the saved list and clear IsMyComputer; with no folders,
    // the list read from a settings file is written back unchanged.
    if (!request.folders.empty()) {
        std::vector<ListItem> items;
        for (const std::string& folder : request.folders) {
            items.push_back({folder, true});
        }
        request.option.FolderListItems = ListItemsToText(items);
        request.option.IsFolderList = true;
        request.option.IsMyComputer = false;
    }
    try {
        WriteOptionFile(file, request.option);
    } catch (const std::runtime_error& error) {
        // The target was checked before; what fails now is the writing itself (a full disk, an I/O error).
        throw OutputError(error.what());
    }
    return kExitStamped;
}

// The outcome of the run as its exit status: a stop wins, then a failed write of the results, then items
// that could not be stamped.
int RunStatus(const RunOutcome& outcome, bool resultsWritten, bool anyNotStamped) {
    if (outcome.stopped) {
        // A stop with no recorded signal number is reported as SIGINT would be.
        const int signal = StopRequest().load();
        return ExitStatusForSignal(signal != 0 ? signal : SIGINT);
    }
    if (!resultsWritten) {
        return kExitOutputFailed;
    }
    // For example, a run in which every item was stamped but the undo journal could not be
    // finished still gives kExitNotStamped.
    return anyNotStamped || !outcome.error.empty() || outcome.journalFailure ? kExitNotStamped : kExitDone;
}

// After the run: the outcome's messages and the results written out; the run's exit status.
int EndRun(const RunOutcome& outcome, ResultSink& sink, const std::string& sinkFailure, bool anyNotStamped, bool quiet,
           std::ostream& err) {
    // A results sink that already failed ends here: the stop and error messages are not printed
    // and Finish is not called.
    if (!sinkFailure.empty()) {
        err << "quivet-cli: " << sinkFailure << "\n";
        return kExitOutputFailed;
    }
    if (outcome.stopped) {
        err << "quivet-cli: " << Say("stopped; the results so far are written") << "\n";
    }
    if (!outcome.error.empty()) {
        err << "quivet-cli: " << Say("the run ended early: %1", {outcome.error}) << "\n";
    }
    bool resultsWritten = true;
    try {
        sink.Finish();
    } catch (const std::exception& error) {
        err << "quivet-cli: " << error.what() << "\n";
        resultsWritten = false;
    }
    if (sink.AnyNameNotUtf8() && !quiet) {
        err << "quivet-cli: " << Say("some names are not valid UTF-8: in the results each such byte is shown as U+FFFD")
            << "\n";
    }
    return RunStatus(outcome, resultsWritten, anyNotStamped);
}

int Run(const RunRequest& request, const CommandChoices& command, std::ostream& out, std::ostream& err,
        bool showProgress) {
    // Start time for the elapsed time shown in the summary line.
    const auto started = std::chrono::steady_clock::now();
    RunSession session(request);
    ResultSink sink(request.outputFile, out, command.format);
    if (command.quiet) {
        sink.ShowOnlyFailuresOnStream();
    }
    ProgressLine progress(err);
    // Messages come from the engine thread while the main thread draws the progress line.
    std::mutex errLock;
    // Locks errLock and clears the progress line first, so a message never lands in the middle of
    // a drawn line.
    const auto message = [&](const std::string& text) {
        const std::lock_guard guard(errLock);
        progress.Clear();
        err << "quivet-cli: " << text << "\n";
    };
    bool anyNotStamped = false;
    std::string sinkFailure;
    RunSummary summary;
    RunEvents events;
    // Runs on the engine thread; summary, sinkFailure and anyNotStamped are read by the main
    // thread only after session.Finish().
    events.OnItem = [&](const TTimeStampedEventArgs& report, int) {
        const bool isFile = !report.IsFolder;
        summary.Count(report);
        // After the first failed write no more rows are added, but items are still counted for the
        // summary.
        if (sinkFailure.empty()) {
            try {
                sink.Add(RowFromReport(report), isFile, report.Failure);
            } catch (const std::exception& error) {
                // Without a place for the results there is no point in going on.
                sinkFailure = error.what();
                session.Stop();
            }
        }
        // Ignored items are not failures, so they neither set anyNotStamped nor produce a message.
        if (!report.Stamped && !report.Ignored) {
            anyNotStamped = true;
            message(report.PathName + ": " + FailureText(report.Failure));
        }
        progress.Count(report.PathName, isFile);
    };
    events.OnEntryScanned = [&progress] { progress.CountEntry(); };
    bool toldWaiting = false; // the engine asks again while it waits; say it once per run
    events.OnTreeBusy = [&](const std::string& path) {
        // Returning false means the run is not started; returning true means the engine keeps
        // waiting and asks again.
        if (!request.waitForBusyTrees) {
            message(path + ": another run is dating this tree; not started (--no-wait)");
            return false;
        }
        if (!toldWaiting && !command.quiet) {
            message(path + ": another run is dating this tree; waiting for it to end (Ctrl+C stops)");
        }
        toldWaiting = true;
        return true;
    };
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    events.OnEnded = [&] {
        const std::lock_guard guard(lock);
        done = true;
        ended.notify_all();
    };
    // Applies a stop that arrived while the run was being prepared.
    if (StopRequest().load() != 0) {
        session.Stop(); // a stop that came while the run was being prepared
    }
    session.Start(std::move(events));
    {
        std::unique_lock guard(lock);
        // The predicate makes wait_for return true once OnEnded has set done; each 100 ms timeout
        // checks for a stop and redraws the progress line.
        while (!ended.wait_for(guard, std::chrono::milliseconds(100), [&] { return done; })) {
            if (StopRequest().load() != 0) {
                session.Stop();
            }
            if (showProgress) {
                // errLock keeps the redraw from interleaving with a message written by the engine
                // thread.
                const std::lock_guard errGuard(errLock);
                progress.Draw();
            }
        }
    }
    const RunOutcome& outcome = session.Finish();
    progress.Clear();
    if (outcome.journalFailure) {
        err << "quivet-cli: " << Say("cannot finish the undo journal: %1", {*outcome.journalFailure}) << "\n";
    }
    // When the tree is busy, the run ends with a usage exit, and no results or summary are
    // written.
    if (outcome.treeBusy) {
        return kExitUsage;
    }
    const int status = EndRun(outcome, sink, sinkFailure, anyNotStamped, command.quiet, err);
    // The summary line is printed even when the results could not be written.
    err << "quivet-cli: " << summary.Text(WritesNothing(request), std::chrono::steady_clock::now() - started) << "\n";
    return status;
}

} // namespace

std::atomic<int>& StopRequest() {
    // A function-local static, so every caller shares one flag, and its initialisation is
    // thread-safe.
    static std::atomic<int> request{0};
    return request;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool stderrIsTerminal) {
    try {
        const CliOptions cli = ParseCliOptions(args);
        // Help, version, completion and inspect all return before any settings or folder-list file
        // is read.
        if (cli.command.help) {
            out << UsageText();
            return kExitStamped;
        }
        if (cli.command.version) {
            out << "quivet-cli " QUIVET_VERSION " (" QUIVET_LICENSE " licence)\n";
            return kExitStamped;
        }
        if (cli.command.completion) {
            out << CompletionScript(*cli.command.completion);
            return kExitStamped;
        }
        if (cli.command.inspect) {
            if (cli.paths.empty()) {
                throw UsageError(Say("--inspect needs at least one file"));
            }
            return InspectFiles(cli.paths, out, err) ? kExitStamped : kExitUsage;
        }
        const RunRequest request = PrepareRun(cli, err);
        // Checked on the combined request, after the settings file and the options have both been
        // applied.
        if (!request.journal && request.journalFile) {
            throw UsageError(Say("--journal and --no-journal exclude each other"));
        }
        // A target that cannot be written stops everything before it starts (exit 2), not after the run.
        for (const std::optional<std::string>& target : {request.outputFile, cli.command.writeSettingsFile}) {
            if (target) {
                CheckOutputTarget(*target);
            }
        }
        // Undo takes precedence over writing settings and over dating folders.
        if (cli.command.undoJournal) {
            return RunUndo(*cli.command.undoJournal, cli.Gave("--trial"), request.outputFile, cli.command.format, out,
                           err);
        }
        if (cli.command.writeSettingsFile) {
            return WriteSettings(*cli.command.writeSettingsFile, request);
        }
        if (request.folders.empty()) {
            throw UsageError(Say("no folder to date: give one or more folders, or --folders/--settings with a list"));
        }
        return Run(request, cli.command, out, err,
                   cli.command.progress.value_or(stderrIsTerminal && !cli.command.quiet));
    } catch (const UsageError& error) {
        // Falls through to kExitUsage below, as other std::exception errors also do.
        err << "quivet-cli: " << error.what() << "\n" << Say("(quivet-cli --help shows the usage)") << "\n";
    } catch (const OutputError& error) {
        err << "quivet-cli: " << error.what() << "\n";
        return kExitOutputFailed;
    } catch (const std::exception& error) {
        err << "quivet-cli: " << error.what() << "\n";
    }
    return kExitUsage;
}

} // namespace quivet::cli
