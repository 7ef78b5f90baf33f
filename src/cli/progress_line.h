// The live progress line of a run on standard error.
#pragma once

#include <atomic>
#include <iosfwd>
#include <mutex>
#include <string>

namespace quivet::cli {

class ProgressLine {
public:
    explicit ProgressLine(std::ostream& err) : _err(err) {}

    // Called for every report, on the engine thread.
    void Count(const std::string& path, bool isFile);
    // Called for every directory entry the scan reads (on the engine thread), so a long scan that stamps little
    // still shows it is moving.
    void CountEntry() { _entries.fetch_add(1, std::memory_order_relaxed); }
    // Redraws the line; called now and then from the main thread.
    void Draw();
    // Clears the line before the final messages.
    void Clear();

private:
    std::ostream& _err;
    std::atomic<long long> _entries{0};
    std::atomic<long long> _folders{0};
    std::atomic<long long> _files{0};
    std::mutex _pathLock;
    std::string _path;
    std::size_t _drawn = 0;
};

} // namespace quivet::cli
