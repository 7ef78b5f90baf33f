// The small tree the command-line tests run quivet-cli over, in-process, and what they share to read its output.
#pragma once

#include "cli/cli_app.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quivet::test {

// Bytes from their hex digits ("41ff" gives "A\xFF").
inline std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// photos/2021/a.jpg, photos/2021/b.bak and photos/note.txt, each dated apart, under folders older than all.
struct CliTree : ::testing::Test {
    TempDir dir;
    std::string root;
    std::ostringstream out;
    std::ostringstream err;

    void SetUp() override {
        root = dir.MakeFolder("photos");
        SetRealTimes(dir.MakeFile("photos/2021/a.jpg", "a"), FromUnixSeconds(1610000000));
        SetRealTimes(dir.MakeFile("photos/2021/b.bak", "b"), FromUnixSeconds(1640000000));
        SetRealTimes(dir.MakeFile("photos/note.txt", "n"), FromUnixSeconds(1600000000));
        SetRealTimes(root + "/2021", FromUnixSeconds(1500000000));
        SetRealTimes(root, FromUnixSeconds(1500000000));
    }

    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        return cli::RunCli(args, out, err);
    }
};

} // namespace quivet::test
