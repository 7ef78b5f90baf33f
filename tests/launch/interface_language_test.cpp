/*
 * Checks how ChooseInterfaceLanguage picks English or Japanese from environment variables read
 * through a callback. QUIVET_LANG wins when it names a known language; otherwise LC_ALL, then
 * LC_MESSAGES, then LANG decide, with empty ones skipped. English is the result when nothing
 * matches. Each case is a map of variables, turned into that callback by the test body.
 */
#include "launch/interface_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quivet {
namespace {

struct LanguageCase {
    std::map<std::string, std::string> environment;
    InterfaceLanguage expected;
};

class InterfaceLanguageTest : public testing::TestWithParam<LanguageCase> {};

TEST_P(InterfaceLanguageTest, FollowsTheOverrideThenTheLocale) {
    const std::map<std::string, std::string>& environment = GetParam().environment;
    // Absent names give nullptr, as getenv would. The returned pointers point into the parameter's
    // map, which outlives the call.
    const auto variable = [&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(ChooseInterfaceLanguage(variable), GetParam().expected);
}

constexpr InterfaceLanguage kEn = InterfaceLanguage::English;
constexpr InterfaceLanguage kJa = InterfaceLanguage::Japanese;

// "jam_JM" giving English shows the language part must be exactly "ja", not merely start with it.
// "C.UTF-8" and an empty environment both fall back to English.
INSTANTIATE_TEST_SUITE_P(Environments, InterfaceLanguageTest,
                         testing::Values(LanguageCase{{}, kEn}, LanguageCase{{{"LANG", "ja_JP.UTF-8"}}, kJa},
                                         LanguageCase{{{"LANG", "ja"}}, kJa},
                                         LanguageCase{{{"LANG", "en_US.UTF-8"}}, kEn},
                                         LanguageCase{{{"LANG", "C.UTF-8"}}, kEn},
                                         LanguageCase{{{"LANG", "jam_JM"}}, kEn},
                                         // LC_ALL and LC_MESSAGES come before LANG; an empty one is passed over.
                                         LanguageCase{{{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, kEn},
                                         LanguageCase{{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, kJa},
                                         LanguageCase{{{"LC_ALL", ""}, {"LANG", "ja_JP.eucJP"}}, kJa},
                                         // QUIVET_LANG overrides; an unknown value is ignored.
                                         LanguageCase{{{"QUIVET_LANG", "en"}, {"LANG", "ja_JP.UTF-8"}}, kEn},
                                         LanguageCase{{{"QUIVET_LANG", "ja"}, {"LC_ALL", "C"}}, kJa},
                                         LanguageCase{{{"QUIVET_LANG", "fr"}, {"LANG", "ja_JP.UTF-8"}}, kJa}));

} // namespace
} // namespace quivet
