// The bytes of a fixture file below tests/fixtures/files, for the settings-file tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace quivet::test {

inline std::string FixtureBytes(const std::string& name) {
    std::ifstream in(std::string(QUIVET_FIXTURES) + "/files/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace quivet::test
