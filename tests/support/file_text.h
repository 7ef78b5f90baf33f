// The whole contents of a file as bytes, for tests that check what a program wrote.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace quivet::test {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace quivet::test
