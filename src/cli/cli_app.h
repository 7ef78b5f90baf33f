// The headless program's logic, with its streams passed in so tests can call it in-process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quivet::cli {

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quivet::cli
