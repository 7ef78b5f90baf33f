// Folder time writes issued ahead by a pool of threads, for file systems where every write waits for a round
// trip: a folder's write waits for the writes of every folder below it, and what the run reports comes out on
// the engine thread in the very order a run writing one folder at a time gives.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <unordered_map>
#include <vector>

namespace quivet {

class FolderWriteQueue {
public:
    using Work = std::function<void()>;

    // `threads` writers; at most `limit` writes queued and not yet done (each holds an open folder).
    FolderWriteQueue(unsigned threads, std::size_t limit);
    // Waits for every write queued and sends out what is left to report.
    ~FolderWriteQueue();
    FolderWriteQueue(const FolderWriteQueue&) = delete;
    FolderWriteQueue& operator=(const FolderWriteQueue&) = delete;

    // Where the next write stands: a folder notes it as its scan begins, and every write queued from then on
    // until its own is of a folder below it.
    std::size_t Mark() const;
    // Queues `write` (run on a writer thread) to start once every write queued since `since` is done; `report`
    // follows on the engine thread, in order, once the write is done. Waits while `limit` writes are queued.
    void Add(std::size_t since, Work write, Work report);
    // True when nothing queued is waiting to be reported: a report may go out at once.
    bool Idle() const;
    // A report queued behind what is waiting, sent out in order.
    void Then(Work report);
    // Sends out the reports whose turn has come; on the engine thread.
    void SendReady();
    // Waits for every write and sends out every report; an exception a write threw is thrown here.
    void Finish();

private:
    struct Write {
        Work work;
        unsigned waiting = 0;             // writes below it not yet done
        std::vector<std::size_t> waiters; // writes above it that wait for it
    };
    // One report in the run's order; `write` names the write it waits for, or kNone.
    struct Turn {
        std::size_t write;
        Work report;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void Writer();
    void MakeReady(std::size_t id);
    void Done(std::size_t id);
    void WaitForAll();

    mutable std::mutex _mutex;
    std::condition_variable _ready;    // a write may start, or the queue closes
    std::condition_variable _progress; // a write is done
    std::vector<bool> _done;           // by id; an id is the write's position in the order of Add
    std::unordered_map<std::size_t, Write> _pending;
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> _startable; // the earliest first
    std::deque<Turn> _turns;
    const std::size_t _limit;
    bool _closing = false;
    std::exception_ptr _error;
    std::vector<std::thread> _threads;
};

} // namespace quivet
