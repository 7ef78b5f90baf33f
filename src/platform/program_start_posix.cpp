// POSIX arguments are bytes already; isatty tells a terminal.
#include "platform/program_start.h"

#include <unistd.h>

namespace quivet {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void UseUtf8StandardStreams() {}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

} // namespace quivet
