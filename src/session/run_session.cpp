/*
 * Sets the engine up from a request, opens the undo journal before any write, turns the front
 * end's events into engine callbacks and, once the engine's thread ends, gathers the outcome and
 * closes the journal. Finish keeps its outcome, so later calls return the same one; a session that
 * was started but never finished is stopped and finished by its destructor.
 */
#include "session/run_session.h"

#include "journal/journal_folder.h"
#include "journal/journal_writer.h"

namespace quivet {
namespace {

// Maps a rule to the engine's mode number: Newest 1, Oldest -1, Fixed 2, and Keep 0.
int ModeOf(TimeRule rule) {
    switch (rule) {
    case TimeRule::Newest:
        return 1;
    case TimeRule::Oldest:
        return -1;
    case TimeRule::Fixed:
        return 2;
    case TimeRule::Keep:
        break;
    }
    return 0;
}

std::string FolderLines(const std::vector<std::string>& folders) {
    std::string lines;
    for (const std::string& folder : folders) {
        // Each folder, the last one too, is followed by CRLF, the form PathName takes.
        lines += folder + "\r\n";
    }
    return lines;
}

} // namespace

void ConfigureEngine(TQuivet& engine, const RunRequest& request) {
    engine.QuivetOption = request.option;
    engine.KoshinDt = ModeOf(LastWriteRule(request));
    engine.SakuseDt = ModeOf(CreationRule(request));
    if (request.fixedLastWrite) {
        engine.StampUpdateTime = *request.fixedLastWrite;
        // Every item gets the typed time: archives and dates in names are not consulted.
        engine.QuivetOption.StampZipLzh = false;
        engine.QuivetOption.StampDateFile = false;
    }
    if (request.fixedCreation) {
        engine.StampCreateTime = *request.fixedCreation;
    }
    engine.PathName = FolderLines(request.folders);
    engine.Jobs = request.jobs;
}

RunSession::RunSession(RunRequest request, FileSystem& fs, const TimeZone& zone)
    : _request(std::move(request)), _engine(fs, zone) {
    ConfigureEngine(_engine, _request);
}

RunSession::~RunSession() {
    if (_started && !_outcome) {
        _engine.Terminate();
        Finish();
    }
}

void RunSession::OpenJournal() {
    if (_journalOpened) {
        return;
    }
    // Every real run can be undone: its journal exists before the first write.
    if (!WritesNothing(_request) && _request.journal) {
        _journal = StartRunJournal(_request.journalFile);
        _engine.Journal = _journal.get();
    }
    _journalOpened = true;
}

void RunSession::Start(RunEvents events) {
    OpenJournal();
    // The folder index is read at the moment of the report, on the engine's thread, so it belongs
    // to the item reported.
    _engine.OnTimeStamped = [onItem = std::move(events.OnItem)](TQuivet& sender, const TTimeStampedEventArgs& report) {
        if (onItem) {
            onItem(report, sender.CurrentFolderIndex.load());
        }
    };
    _engine.OnEntryScanned = std::move(events.OnEntryScanned);
    if (events.OnTreeBusy) {
        _engine.OnTreeBusy = std::move(events.OnTreeBusy);
    } else {
        // With no handler given, the request's waitForBusyTrees answers for every busy tree.
        _engine.OnTreeBusy = [wait = _request.waitForBusyTrees](const std::string&) { return wait; };
    }
    _engine.OnTerminate = [onEnded = std::move(events.OnEnded)](TQuivet&) {
        if (onEnded) {
            onEnded();
        }
    };
    _started = true;
    _engine.Start();
}

void RunSession::Stop() {
    _engine.Terminate();
}

bool RunSession::StopAsked() const {
    return _engine.Terminated();
}

const RunOutcome& RunSession::Finish() {
    if (_outcome) {
        return *_outcome;
    }
    if (_started) {
        _engine.WaitFor();
    }
    RunOutcome outcome;
    outcome.treeBusy = _engine.TreeBusy();
    outcome.error = _engine.TerminateError();
    // A run ended by an error counts as failed, not stopped, even when a stop was also asked for.
    outcome.stopped = _engine.Terminated() && outcome.error.empty();
    if (_journal) {
        if (const IoResult closed = _journal->Finish(); !closed.Ok()) {
            outcome.journalFailure = closed.failure;
        }
        // The journal is released after finishing, whether or not finishing succeeded.
        _journal.reset();
    }
    _outcome = std::move(outcome);
    return *_outcome;
}

} // namespace quivet
