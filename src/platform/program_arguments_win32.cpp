// The UTF-16 command line, not `argv`, which Windows narrows through the ANSI code page (losing characters).
#include "platform/program_arguments.h"

#include "platform/wide_path_win32.h"

#include <shellapi.h>

namespace quivet {

std::vector<std::string> ProgramArguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i) {
        arguments.push_back(win32::Narrow(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

} // namespace quivet
