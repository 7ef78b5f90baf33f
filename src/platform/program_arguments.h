// The program's command-line arguments as UTF-8, whatever the system's code page.
#pragma once

#include <string>
#include <vector>

namespace quivet {

// The arguments after the program's name; `argv` is used where the system passes UTF-8 already.
std::vector<std::string> ProgramArguments(int argc, char** argv);

} // namespace quivet
