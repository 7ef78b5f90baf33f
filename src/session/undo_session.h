// UndoSession: one undo from its journal to its outcome. It reads the journal, gives every item its old times
// back (on a thread of its own for the window), can be stopped between items, and notes a journal undone to its
// end so that it is not offered again; quivet-cli and the window undo through it.
#pragma once

#include "journal/journal_undo.h"
#include "platform/worker_thread.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace quivet {

struct UndoEvents {
    // Each item looked at, with its results row; on the undo's thread.
    std::function<void(const UndoItem& item, const TTimeStampedEventArgs& report)> OnItem;
    // After the last item, also after a stop; on the undo's thread.
    std::function<void()> OnEnded;
};

class UndoSession {
public:
    // Reads the journal; throws std::runtime_error naming what is wrong with it.
    UndoSession(std::string journalFile, bool trial, FileSystem& fs = SystemFileSystem(),
                const TimeZone& zone = SystemTimeZone());
    ~UndoSession();
    UndoSession(const UndoSession&) = delete;
    UndoSession& operator=(const UndoSession&) = delete;

    const UndoJournal& Journal() const { return _journal; }
    const std::string& JournalFile() const { return _journalFile; }

    // Undoes on this thread.
    void Run(UndoEvents events);
    // Undoes on a thread of its own.
    void Start(UndoEvents events);
    // Asks the undo to end before its next item.
    void Stop() { _stop.store(true, std::memory_order_relaxed); }
    bool Stopped() const { return _stop.load(std::memory_order_relaxed); }
    // Waits for the thread; the counts of the items looked at.
    const UndoCounts& Finish();
    // Items looked at so far, for progress; any thread.
    std::size_t Done() const { return _done.load(std::memory_order_relaxed); }

private:
    std::string _journalFile;
    bool _trial;
    FileSystem& _fs;
    const TimeZone& _zone;
    UndoJournal _journal;
    std::atomic<bool> _stop{false};
    std::atomic<std::size_t> _done{0};
    UndoCounts _counts;
    WorkerThread _thread;
};

} // namespace quivet
