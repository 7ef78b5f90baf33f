// Windows arguments from the UTF-16 command line; the console switched to UTF-8 output.
#include "platform/program_start.h"
#include "platform/win32_support.h"

#include <shellapi.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace quivet {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    // Element 0 is the program's name, hence the loop starts at 1.
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // If the split fails, the narrow argv is used instead.
    if (!wide) {
        return std::vector<std::string>(argv + 1, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(win32::Utf8(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

void UseUtf8StandardStreams() {
    // The console decodes output as UTF-8, and binary mode stops the C runtime from writing "\n"
    // as "\r\n".
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, so stderr redirected to a file or pipe
    // gives false.
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

} // namespace quivet
