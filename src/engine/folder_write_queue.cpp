/*
 * Runs queued writes on a pool of writer threads, while their reports go out on the calling thread
 * in the order the writes were queued. Add gives each write an id, links it to every unfinished
 * write since its mark and appends its report to _turns. A write enters _startable once nothing it
 * waits for is left. Writer runs it outside the lock and Done releases its waiters, while
 * SendReady hands out reports from the front of _turns up to the first unfinished write.
 */
#include "engine/folder_write_queue.h"

#include <system_error>

namespace quivet {

// A limit of 0 is raised to 1, because Add waits until fewer than _limit writes are pending and
// would otherwise wait forever.
FolderWriteQueue::FolderWriteQueue(unsigned threads, std::size_t limit) : _limit(limit < 1 ? 1 : limit) {
    _threads.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) {
        try {
            _threads.emplace_back([this] { Writer(); });
        } catch (const std::system_error&) {
            break; // the system gives no more threads: write with those it gave
        }
    }
}

FolderWriteQueue::~FolderWriteQueue() {
    // Finish runs first, so every write and report is done before _closing lets the writers return
    // and be joined.
    try {
        Finish();
    } catch (...) {
        // Only an escaping error ends the run this way; the writes themselves are all done by now.
    }
    {
        std::lock_guard lock(_mutex);
        _closing = true;
    }
    _ready.notify_all();
    for (std::thread& thread : _threads) {
        thread.join();
    }
}

std::size_t FolderWriteQueue::Mark() const {
    std::lock_guard lock(_mutex);
    return _done.size();
}

void FolderWriteQueue::Add(std::size_t since, Work write, Work report) {
    if (_threads.empty()) {
        // No writer could be started: written here and now, as a run without the queue does.
        write();
        Then(std::move(report));
        return;
    }
    {
        std::unique_lock lock(_mutex);
        _progress.wait(lock, [this] { return _pending.size() < _limit; });
        const std::size_t id = _done.size();
        _done.push_back(false);
        Write& entry = _pending[id];
        entry.work = std::move(write);
        // Example: with since 3, id 6 and write 4 already done, the entry joins the waiters of
        // writes 3 and 5, and its waiting count becomes 2.
        for (std::size_t below = since; below < id; ++below) {
            if (!_done[below]) {
                _pending[below].waiters.push_back(id);
                ++entry.waiting;
            }
        }
        _turns.push_back({id, std::move(report)});
        if (entry.waiting == 0) {
            MakeReady(id);
        }
    }
    SendReady();
}

bool FolderWriteQueue::Idle() const {
    std::lock_guard lock(_mutex);
    return _turns.empty();
}

void FolderWriteQueue::Then(Work report) {
    {
        std::lock_guard lock(_mutex);
        _turns.push_back({kNone, std::move(report)});
    }
    SendReady();
}

void FolderWriteQueue::SendReady() {
    std::unique_lock lock(_mutex);
    // Stops at the first report whose write is unfinished, so later reports wait even when their
    // own writes are done. The lock is dropped around each report so that it may call Add or Then.
    while (!_turns.empty() && (_turns.front().write == kNone || _done[_turns.front().write])) {
        Work report = std::move(_turns.front().report);
        _turns.pop_front();
        lock.unlock();
        report();
        lock.lock();
    }
}

void FolderWriteQueue::Finish() {
    WaitForAll();
    SendReady();
    std::exception_ptr error;
    {
        std::lock_guard lock(_mutex);
        // Swapping clears the stored error, so Finish throws it only once.
        std::swap(error, _error);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

void FolderWriteQueue::WaitForAll() {
    std::unique_lock lock(_mutex);
    _progress.wait(lock, [this] { return _pending.empty(); });
}

// Called with the lock held.
void FolderWriteQueue::MakeReady(std::size_t id) {
    _startable.push(id);
    _ready.notify_one();
}

void FolderWriteQueue::Writer() {
    std::unique_lock lock(_mutex);
    while (true) {
        _ready.wait(lock, [this] { return _closing || !_startable.empty(); });
        if (_startable.empty()) {
            return; // closing, and nothing is left to write
        }
        const std::size_t id = _startable.top();
        _startable.pop();
        // The work is moved out under the lock and run without it, so other writers proceed
        // meanwhile; only the first error thrown is kept.
        Work work = std::move(_pending[id].work);
        lock.unlock();
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error && !_error) {
            _error = error;
        }
        Done(id);
    }
}

// Called with the lock held.
void FolderWriteQueue::Done(std::size_t id) {
    _done[id] = true;
    const auto found = _pending.find(id);
    for (const std::size_t waiter : found->second.waiters) {
        if (--_pending[waiter].waiting == 0) {
            MakeReady(waiter);
        }
    }
    _pending.erase(found);
    // Wakes both Add, which may be waiting on the limit, and WaitForAll.
    _progress.notify_all();
}

} // namespace quivet
