// The headless program's logic, with its streams passed in so tests can call it in-process.
#pragma once

#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

namespace quivet::cli {

// The number of the signal that asks the run in progress to stop (0: none); set from a signal handler too.
std::atomic<int>& StopRequest();

// `stderrIsTerminal` decides whether the progress line is shown when no option says so.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool stderrIsTerminal = false);

} // namespace quivet::cli
