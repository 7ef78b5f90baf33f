// The line a run ends with on standard error: what it did, counted from its rows, and how long it took.
#pragma once

#include "engine/quivet_records.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace quivet::cli {

class RunSummary {
public:
    // Counts one row: dated (a folder or a file whose times change), unchanged, left out or not stamped.
    void Count(const TTimeStampedEventArgs& report);
    // In the message language; a trial run says what would be dated.
    std::string Text(bool trial, std::chrono::steady_clock::duration taken) const;

private:
    std::uint64_t _foldersDated = 0;
    std::uint64_t _filesDated = 0;
    std::uint64_t _unchanged = 0;
    std::uint64_t _leftOut = 0;
    std::uint64_t _notStamped = 0;
};

} // namespace quivet::cli
