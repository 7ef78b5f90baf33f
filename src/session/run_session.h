// RunSession: one run from its request to its outcome. It sets the engine up, keeps the undo journal of a
// real run, starts and stops the engine's thread and tells how the run went; every front end runs through it.
#pragma once

#include "engine/quivet.h"
#include "request/run_request.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quivet {

class JournalWriter;

// What a front end hears from a run, on the engine's thread.
struct RunEvents {
    // Each item's report; `folderIndex` is the index of the request's folder being run.
    std::function<void(const TTimeStampedEventArgs& report, int folderIndex)> OnItem;
    // Every entry the scan meets, for progress counts.
    std::function<void()> OnEntryScanned;
    // Another run holds a tree of this one: true waits for it. Unset: as the request says.
    std::function<bool(const std::string& path)> OnTreeBusy;
    // After the last report, also when an error ended the run.
    std::function<void()> OnEnded;
};

struct RunOutcome {
    bool stopped = false;                      // ended early because it was asked to
    bool treeBusy = false;                     // ended before writing anything: another run held one of its trees
    std::string error;                         // what ended the run early; empty when it ran to its end
    std::optional<std::string> journalFailure; // the undo journal could not be finished
};

class RunSession {
public:
    explicit RunSession(RunRequest request, FileSystem& fs = SystemFileSystem(),
                        const TimeZone& zone = SystemTimeZone());
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Opens the undo journal of a real run (once): a run whose journal cannot be made must not start, and
    // std::runtime_error says why.
    void OpenJournal();
    // Opens the journal when that is not done yet, then starts the engine's thread.
    void Start(RunEvents events);
    // Asks the run to end after the item being handled.
    void Stop();
    bool StopAsked() const;
    // Waits for the engine's thread, finishes the journal and tells how it went (once; later calls repeat it).
    const RunOutcome& Finish();

    const RunRequest& Request() const { return _request; }

private:
    RunRequest _request;
    TQuivet _engine;
    std::unique_ptr<JournalWriter> _journal;
    bool _journalOpened = false;
    bool _started = false;
    std::optional<RunOutcome> _outcome;
};

// Sets an engine up for a request: its modes, switches and filters, and the fixed times of manual stamping.
void ConfigureEngine(TQuivet& engine, const RunRequest& request);

} // namespace quivet
