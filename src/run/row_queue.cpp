/*
 * Hands engine reports to the UI thread through a bounded deque under one mutex: Push blocks the
 * engine while the queue is full, Take drains a batch and wakes it, and Abandon releases it for
 * good.
 */
#include "run/row_queue.h"

#include <algorithm>

namespace quivet {

void RowQueue::Push(QueuedReport&& report) {
    std::unique_lock lock(_mutex);
    _drained.wait(lock, [this] { return _abandoned || _reports.size() < _capacity; });
    if (!_abandoned) {
        _reports.push_back(std::move(report));
    }
}

void RowQueue::PushEnd() {
    const std::lock_guard lock(_mutex);
    _ended = true;
}

void RowQueue::Take(std::vector<QueuedReport>& out, std::size_t max, bool& ended) {
    {
        const std::lock_guard lock(_mutex);
        const std::size_t n = std::min(max, _reports.size());
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(std::move(_reports.front()));
            _reports.pop_front();
        }
        // Ended only when the end mark is set and nothing is left, so the final batch is never
        // skipped.
        ended = _ended && _reports.empty();
    }
    _drained.notify_all();
}

void RowQueue::Abandon() {
    {
        const std::lock_guard lock(_mutex);
        _abandoned = true;
        _reports.clear();
    }
    _drained.notify_all();
}

void RowQueue::Reset() {
    const std::lock_guard lock(_mutex);
    _reports.clear();
    _ended = false;
    _abandoned = false;
}

} // namespace quivet
