// quivet-cli: dates folder trees from their contents, without a window.
#include "cli/cli_app.h"
#include "cli/cli_messages.h"

#include <csignal>
#include <iostream>

#include <unistd.h>

namespace {

extern "C" void RequestStop(int signal) {
    quivet::cli::StopRequest().store(signal);
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::ios::sync_with_stdio(false);
    quivet::cli::SetMessageLanguage(quivet::SystemInterfaceLanguage());
    return quivet::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                               isatty(STDERR_FILENO) != 0);
}
