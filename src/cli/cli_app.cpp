#include "cli/cli_app.h"

#include <ostream>

namespace quivet::cli {

int RunCli(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "quivet-cli: the command-line program is not built yet\n";
    return 2;
}

} // namespace quivet::cli
