// quivet-cli: dates folder trees from their contents, without a window.
#include "cli/cli_app.h"

#include <iostream>

int main(int argc, char** argv) {
    return quivet::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
