// quivet-cli: dates folder trees from their contents, without a window.
#include "cli/cli_app.h"
#include "cli/cli_messages.h"
#include "platform/program_start.h"

#include <csignal>
#include <iostream>

namespace {

// Signal handler that only records the signal number through StopRequest, so the running code can
// notice it later and stop.
extern "C" void RequestStop(int signal) {
    quivet::cli::StopRequest().store(signal);
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    quivet::UseUtf8StandardStreams();
    // C++ streams stop sharing buffers with C stdio from here, so output written through both
    // could interleave out of order.
    std::ios::sync_with_stdio(false);
    quivet::cli::SetMessageLanguage(quivet::SystemInterfaceLanguage());
    return quivet::cli::RunCli(quivet::ProgramArguments(argc, argv), std::cout, std::cerr,
                               quivet::StandardErrorIsTerminal());
}
