// Trees deeper than the system's path limit, made by descriptors: std::filesystem cannot make such paths (POSIX).
#pragma once

#include <string>

namespace quivet::test {

// A chain of `levels` folders named `name` below the open folder `top`; the descriptor of the deepest.
int MakeFolderChain(int top, int levels, const std::string& name);

} // namespace quivet::test
