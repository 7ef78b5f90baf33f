// What a command-line program takes from the system at its start: its arguments and its standard streams.
#pragma once

#include <string>
#include <vector>

namespace quivet {

// The arguments after the program's name, as UTF-8 (on Windows read as UTF-16 from the system, never through the
// ANSI code page).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes standard output and standard error take UTF-8 bytes as they are: a Windows console shows them as UTF-8
// and no line end is rewritten. Nothing to do on POSIX.
void UseUtf8StandardStreams();

// True when standard error is a terminal (a console on Windows).
bool StandardErrorIsTerminal();

} // namespace quivet
