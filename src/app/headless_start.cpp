/*
 * Decides from the environment and the command line whether the desktop program may start with a
 * display, offscreen or not at all. On Windows and macOS the answer is always a display; elsewhere
 * a set DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM counts as one. Without any of them only a "/s"
 * or "/t" argument makes an offscreen run; anything else is refused.
 */
#include "app/headless_start.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>

namespace quivet {

const char* const kNoDisplayMessage =
    "quivet: no display is available (DISPLAY and WAYLAND_DISPLAY are not set).\n"
    "quivet: use quivet-cli to date folders without a display, or give /s or /t for an unattended run.\n";

namespace {

// X11 and Wayland desktops announce themselves in the environment; Windows and macOS always have a display.
constexpr bool kDisplayMayBeMissing =
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    true;
#else
    false;
#endif

bool IsSet(const char* name) {
    // A variable set to an empty string counts as unset.
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool AsksForUnattendedRun(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // The test ignores letter case and position, so "/S" as the third argument counts;
        // argv[0], the program, is skipped.
        const QByteArray argument = QByteArray(argv[i]).toLower();
        if (argument == "/s" || argument == "/t") {
            return true;
        }
    }
    return false;
}

} // namespace

DisplayDecision DecideDisplay(int argc, char** argv) {
    // A named Qt platform counts as a display, so a start with QT_QPA_PLATFORM set is never
    // refused here.
    if (!kDisplayMayBeMissing || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM")) {
        return DisplayDecision::Display;
    }
    return AsksForUnattendedRun(argc, argv) ? DisplayDecision::Offscreen : DisplayDecision::Refuse;
}

} // namespace quivet
