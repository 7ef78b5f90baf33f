// The ordered hand-over of the engine's reports to the UI thread, drained in batches, closed by an end mark.
#pragma once

#include "engine/quivet_records.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace quivet {

// One report as the engine thread saw it: the folder-list index is read while the engine waits in its call.
struct QueuedReport {
    TTimeStampedEventArgs args;
    int folderIndex = -1;
    bool isFile = false;
};

class RowQueue {
public:
    // Reports the engine may run ahead of the window before it waits for a drain.
    explicit RowQueue(std::size_t capacity = 65536) : _capacity(capacity) {}

    // Engine thread: waits while the queue is full, unless the window stopped reading.
    void Push(QueuedReport&& report);
    // Engine thread: after the last report of the run.
    void PushEnd();

    // UI thread: moves up to `max` reports out, in order; `ended` turns true once the end mark was reached
    // and every report before it was taken.
    void Take(std::vector<QueuedReport>& out, std::size_t max, bool& ended);

    // UI thread: no more draining; a waiting or later Push returns at once and its report is dropped.
    void Abandon();
    // UI thread, between runs.
    void Reset();

private:
    const std::size_t _capacity;
    std::mutex _mutex;
    std::condition_variable _drained;
    std::deque<QueuedReport> _reports;
    bool _ended = false;
    bool _abandoned = false;
};

} // namespace quivet
