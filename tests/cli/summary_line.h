// The summary line a run of quivet-cli ends with on standard error, for tests of what comes before it.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace quivet::test {

// The counts and the time, in either message language.
inline const std::regex& SummaryLinePattern() {
    static const std::regex pattern(
        "quivet-cli: ((trial run: )?\\d+ folders and \\d+ files (would be )?dated, \\d+ unchanged, \\d+ left out, \\d+ "
        "not stamped, in \\d+\\.\\d\\d s|(試行: )?フォルダ \\d+ 個とファイル \\d+ 個の日時を設定(予定)?、変更なし "
        "\\d+、無視 \\d+、設定できず \\d+ \\(\\d+\\.\\d\\d 秒\\))\n");
    return pattern;
}

// Where the last line of `err` starts.
inline std::size_t LastLineStart(const std::string& err) {
    return err.size() < 2 ? 0 : err.rfind('\n', err.size() - 2) + 1;
}

// Standard error without its last line, which must be the summary.
inline std::string BeforeSummary(const std::string& err) {
    EXPECT_TRUE(std::regex_match(err.substr(LastLineStart(err)), SummaryLinePattern())) << err;
    return err.substr(0, LastLineStart(err));
}

// Standard error without the summary of a run, for commands that may or may not be runs.
inline std::string WithoutSummary(const std::string& err) {
    return std::regex_match(err.substr(LastLineStart(err)), SummaryLinePattern()) ? err.substr(0, LastLineStart(err))
                                                                                  : err;
}

} // namespace quivet::test
