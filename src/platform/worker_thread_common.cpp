/*
 * Runs one job on a std::thread and joins it later. Finish, which the destructor also calls,
 * detaches instead when it runs on that same thread, since a thread cannot join itself.
 */
#include "platform/worker_thread.h"

#include <utility>

namespace quivet {

WorkerThread::~WorkerThread() {
    Finish();
}

void WorkerThread::Start(std::function<void()> job) {
    if (!_thread.joinable()) {
        _thread = std::thread(std::move(job));
    }
}

void WorkerThread::WaitFor() {
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id()) {
        _thread.join();
    }
}

void WorkerThread::Finish() {
    if (_thread.joinable() && _thread.get_id() == std::this_thread::get_id()) {
        _thread.detach();
    }
    WaitFor();
}

} // namespace quivet
