// isatty on the standard error descriptor.
#include "platform/terminal.h"

#include <unistd.h>

namespace quivet {

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

} // namespace quivet
