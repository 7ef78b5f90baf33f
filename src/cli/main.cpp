// quivet-cli: dates folder trees from their contents, without a window.
#include "cli/cli_app.h"
#include "platform/program_arguments.h"
#include "platform/terminal.h"

#include <csignal>
#include <iostream>

namespace {

extern "C" void RequestStop(int signal) {
    quivet::cli::StopRequest().store(signal);
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::ios::sync_with_stdio(false);
    return quivet::cli::RunCli(quivet::ProgramArguments(argc, argv), std::cout, std::cerr,
                               quivet::StandardErrorIsTerminal());
}
