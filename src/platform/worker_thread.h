// A job run once on a thread of its own, for the objects that run their work beside their owner's thread (the
// run engine, the archive reader).
#pragma once

#include <functional>
#include <thread>

namespace quivet {

class WorkerThread {
public:
    WorkerThread() = default;
    // Ends as Finish does.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts `job` on a new thread; does nothing while a thread started before has not been waited for.
    void Start(std::function<void()> job);
    // Returns once the thread has ended; at once when none was started, or when called on the thread itself
    // (which cannot wait for its own end).
    void WaitFor();
    // For the owner's destructor, before the members the job uses go: waits for the thread, or lets it go when
    // called on the thread itself, so that the job may free its owner from its last step (an end notification).
    void Finish();

private:
    std::thread _thread;
};

} // namespace quivet
