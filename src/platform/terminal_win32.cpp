// A console behind the standard error handle.
#include "platform/terminal.h"

#include <windows.h>

namespace quivet {

bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

} // namespace quivet
