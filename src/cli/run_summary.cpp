/*
 * Each report is tallied into one of five counts, and the counts are formatted with the elapsed
 * seconds as one sentence in the message language.
 */
#include "cli/run_summary.h"
#include "cli/cli_messages.h"

#include <array>
#include <charconv>

namespace quivet::cli {
namespace {

// Fixed notation with two decimals, so 1234 ms taken gives "1.23".
std::string SecondsText(std::chrono::steady_clock::duration taken) {
    std::array<char, 32> text{};
    const double seconds = std::chrono::duration<double>(taken).count();
    const auto end = std::to_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed, 2).ptr;
    return std::string(text.data(), end);
}

} // namespace

// The cases are checked in order: left out, then not stamped. A stamped item whose write and
// creation times both equal the old ones counts as unchanged, not dated.
void RunSummary::Count(const TTimeStampedEventArgs& report) {
    if (report.Ignored) {
        ++_leftOut;
    } else if (!report.Stamped) {
        ++_notStamped;
    } else if (CompareDateTime(report.TimeStamp, report.TimeStampOld) == 0 &&
               CompareDateTime(report.CreateStamp, report.CreateStampOld) == 0) {
        ++_unchanged;
    } else {
        ++(report.IsFolder ? _foldersDated : _filesDated);
    }
}

std::string RunSummary::Text(bool trial, std::chrono::steady_clock::duration taken) const {
    return Say(trial ? "trial run: %1 folders and %2 files would be dated, %3 unchanged, %4 left out, %5 not "
                       "stamped, in %6 s"
                     : "%1 folders and %2 files dated, %3 unchanged, %4 left out, %5 not stamped, in %6 s",
               {std::to_string(_foldersDated), std::to_string(_filesDated), std::to_string(_unchanged),
                std::to_string(_leftOut), std::to_string(_notStamped), SecondsText(taken)});
}

} // namespace quivet::cli
