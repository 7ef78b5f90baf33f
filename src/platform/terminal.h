// Whether the program's standard error is a terminal (a progress line is only drawn there).
#pragma once

namespace quivet {

bool StandardErrorIsTerminal();

} // namespace quivet
