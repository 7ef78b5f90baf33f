// The exit statuses both programs end their unattended runs with, so scripts can tell the outcomes apart.
#pragma once

namespace quivet {

enum ExitStatus : int {
    kExitDone = 0,         // every item stamped or left out
    kExitNotStamped = 1,   // some items could not be stamped or read (each one explained on stderr)
    kExitUsage = 2,        // bad arguments, a missing folder or an unreadable settings file, before any write
    kExitOutputFailed = 3, // the run ended, but its results could not be written completely
};

// A run stopped by a signal ends as shells report it: 128 + the signal's number (130 SIGINT, 143 SIGTERM).
constexpr int ExitStatusForSignal(int signal) {
    return 128 + signal;
}

} // namespace quivet
