// The shell completion scripts of quivet-cli, made from the option table, so that every option, the words an
// option takes and the options that take a file are completed as the command line reads them.
#pragma once

#include <string>
#include <string_view>

namespace quivet::cli {

// The script for "bash", "zsh" or "fish" (the words of --completion).
std::string CompletionScript(std::string_view shell);

} // namespace quivet::cli
