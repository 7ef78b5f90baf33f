// quivet-cli --inspect: the dates a file carries, as tab-separated lines for people and scripts.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quivet::cli {

// Prints the lines for each file; false when a file does not exist or is not a regular file (a folder, FIFO,
// device or symbolic link), each named on `err`.
bool InspectFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

} // namespace quivet::cli
