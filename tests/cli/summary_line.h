// The summary line a run of quivet-cli ends with on standard error, for tests of what comes before it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quivet::test {

// Whether `line` has the shape `shape`, in which each '#' stands for one or more digits. (std::regex trips a
// false uninitialized-use warning of GCC 12 in the sanitizer build.)
inline bool HasShape(std::string_view line, std::string_view shape) {
    std::size_t at = 0;
    for (const char c : shape) {
        if (c != '#') {
            if (at >= line.size() || line[at] != c) {
                return false;
            }
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
            ++at;
        }
        if (at == start) {
            return false;
        }
    }
    return at == line.size();
}

// The summary line: counts and time, trial or real, in either message language.
inline bool IsSummaryLine(std::string_view line) {
    for (const std::string_view shape : {
             "quivet-cli: # folders and # files dated, # unchanged, # left out, # not stamped, in #.# s\n",
             "quivet-cli: trial run: # folders and # files would be dated, # unchanged, # left out, # not stamped, in "
             "#.# s\n",
             "quivet-cli: フォルダ # 個とファイル # 個の日時を設定、変更なし #、無視 #、設定できず # (#.# 秒)\n",
             "quivet-cli: 試行: フォルダ # 個とファイル # 個の日時を設定予定、変更なし #、無視 #、設定できず # (#.# "
             "秒)\n",
         }) {
        if (HasShape(line, shape)) {
            return true;
        }
    }
    return false;
}

// Where the last line of `err` starts.
inline std::size_t LastLineStart(const std::string& err) {
    return err.size() < 2 ? 0 : err.rfind('\n', err.size() - 2) + 1;
}

// Standard error without its last line, which must be the summary.
inline std::string BeforeSummary(const std::string& err) {
    EXPECT_TRUE(IsSummaryLine(err.substr(LastLineStart(err)))) << err;
    return err.substr(0, LastLineStart(err));
}

// Standard error without the summary of a run, for commands that may or may not be runs.
inline std::string WithoutSummary(const std::string& err) {
    return IsSummaryLine(err.substr(LastLineStart(err))) ? err.substr(0, LastLineStart(err)) : err;
}

} // namespace quivet::test
