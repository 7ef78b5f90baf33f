// The command line of quivet-cli, parsed through the option table.
#pragma once

#include "request/option_table.h"
#include "request/run_request.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quivet::cli {

// A command line that cannot be run; exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One run option as the command line gave it.
struct GivenOption {
    const OptionRow* row = nullptr;
    OptionValue value;
};

struct CliOptions {
    CommandChoices command;
    // Run options in the order given; laid over defaults or a settings file once those are read.
    std::vector<GivenOption> given;
    std::vector<std::string> paths;

    bool Gave(std::string_view flag) const;
};

// Throws UsageError for unknown options, bad values and invalid patterns.
CliOptions ParseCliOptions(const std::vector<std::string>& args);

// The request for the run: `base` (defaults or a settings file) with the command line laid over it.
RunRequest ApplyCliOptions(const CliOptions& cli, RunRequest base);

std::string UsageText();

} // namespace quivet::cli
