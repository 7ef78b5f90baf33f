/*
 * Tests ExpandEnvironmentText, which replaces %NAME% references with values from a lookup function
 * and leaves unset names, stray percent signs and inserted values as they are. The one-argument
 * form must also leave unset system names alone.
 */
#include "launch/environment_text.h"

#include <gtest/gtest.h>

#include <map>

namespace quivet {
namespace {

std::optional<std::string> Lookup(const std::string& name) {
    // "A" maps to text that is itself a reference, so the %A% case shows an inserted value is not
    // scanned again. "EMPTY" shows that a set but empty value still removes its reference.
    static const std::map<std::string, std::string> variables{{"TEMP", "/tmp"}, {"EMPTY", ""}, {"A", "%B%"}};
    const auto found = variables.find(name);
    return found != variables.end() ? std::optional<std::string>(found->second) : std::nullopt;
}

struct ExpandCase {
    const char* text;
    const char* expanded;
};

class ExpandEnvironment : public testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandEnvironment, ReplacesSetReferencesOnly) {
    EXPECT_EQ(ExpandEnvironmentText(GetParam().text, Lookup), GetParam().expanded) << GetParam().text;
}

// "%UNSET%TEMP%" stays whole: the closing percent of an unset reference is not reused to open
// %TEMP%.
INSTANTIATE_TEST_SUITE_P(Cases, ExpandEnvironment,
                         testing::Values(ExpandCase{"%TEMP%/x.csv", "/tmp/x.csv"},
                                         ExpandCase{"no references", "no references"},
                                         ExpandCase{"%UNSET%/x", "%UNSET%/x"},
                                         ExpandCase{"%UNSET%TEMP%", "%UNSET%TEMP%"}, ExpandCase{"%EMPTY%x", "x"},
                                         ExpandCase{"%%", "%%"}, ExpandCase{"100%", "100%"},
                                         ExpandCase{"a%TEMP", "a%TEMP"}, ExpandCase{"%TEMP%%TEMP%", "/tmp/tmp"},
                                         // A value is not expanded again.
                                         ExpandCase{"%A%", "%B%"}, ExpandCase{"", ""}));

TEST(ExpandEnvironment, SystemEnvironmentLeavesUnsetNamesAlone) {
    EXPECT_EQ(ExpandEnvironmentText("%QUIVET_SURELY_UNSET_NAME%"), "%QUIVET_SURELY_UNSET_NAME%");
    // The name is built with an explicit length of 5 so its NUL byte stays inside the string, and
    // the text must come back unchanged.
    EXPECT_EQ(ExpandEnvironmentText(std::string("%A\0B%", 5)), std::string("%A\0B%", 5));
}

} // namespace
} // namespace quivet
