// Whether the desktop program can start here: with a display, offscreen for an unattended run, or not at all.
#pragma once

namespace quivet {

enum class DisplayDecision { Display, Offscreen, Refuse };

// Without a display (no DISPLAY or WAYLAND_DISPLAY, no platform chosen) only "/s" and "/t" runs can work:
// they run offscreen; any other start is refused instead of showing a window no one sees.
DisplayDecision DecideDisplay(int argc, char** argv);

extern const char* const kNoDisplayMessage;

} // namespace quivet
