// The option table: every option found by its flag and shown in --help, every stored switch kept by a settings
// file, every desktop switch it names known to the switch parser.
#include "launch/command_line.h"
#include "request/option_table.h"
#include "settings/option_file.h"

#include <gtest/gtest.h>

#include <set>

namespace quivet::test {
namespace {

// Every row is checked once. A non-empty flag must be unique, FindOption must return that very row
// by address, and the flag must appear in the help text from both OptionHelp(false) and
// OptionHelp(true). An alias must lead to the same row, and each stored row needs its own settings
// key.
TEST(OptionTable, FlagsAndKeysAreUniqueAndEveryFlagIsFoundAndHelped) {
    std::set<std::string_view> flags;
    std::set<std::string_view> keys;
    const std::string help = OptionHelp(false) + OptionHelp(true);
    for (const OptionRow& row : OptionTable()) {
        if (!row.flag.empty()) {
            EXPECT_TRUE(flags.insert(row.flag).second) << row.flag;
            EXPECT_EQ(FindOption(row.flag), &row);
            EXPECT_NE(help.find(row.flag), std::string::npos) << row.flag << " is missing from --help";
        }
        if (!row.alias.empty()) {
            EXPECT_EQ(FindOption(row.alias), &row);
        }
        if (row.IsStored()) {
            EXPECT_TRUE(keys.insert(row.settingsKey).second) << row.settingsKey;
        }
        // For rows with a flag, IsRunOption holds exactly when applyToCommand is null. Rows
        // without a flag are exempt.
        EXPECT_TRUE(row.IsRunOption() != (row.applyToCommand != nullptr) || row.flag.empty()) << row.flag;
    }
    // An unknown flag and an empty one both give nullptr.
    EXPECT_EQ(FindOption("--nothing"), nullptr);
    EXPECT_EQ(FindOption(""), nullptr);
}

// Each stored boolean field, reached through its member pointer, goes through FormatOptionFile and
// ParseOptionFile and must come back with the value it was given.
TEST(OptionTable, EveryStoredSwitchSurvivesASettingsFile) {
    for (const OptionRow& row : OptionTable()) {
        if (row.field == nullptr || !row.IsStored()) {
            continue;
        }
        TQuivetOption option;
        // The field is set to the opposite of its default, so a value that never reached the file
        // would read back as the default and fail.
        option.*row.field = !row.fieldDefault;
        const TQuivetOption read = ParseOptionFile(FormatOptionFile(option));
        EXPECT_EQ(read.*row.field, !row.fieldDefault) << row.settingsKey;
        EXPECT_NE(FormatOptionFile(option).find(row.settingsKey), std::string::npos) << row.settingsKey;
    }
}

// The three switches are applied in turn to one request, and each must leave its mark on
// request.option or the time rules.
TEST(OptionTable, CommandLineSwitchesLayOverTheRequest) {
    RunRequest request;
    ApplyRunOption(*FindOption("--archives"), {}, request);
    ApplyRunOption(*FindOption("--include-special"), {}, request);
    OptionValue oldest;
    oldest.rule = DateRule::Oldest;
    ApplyRunOption(*FindOption("--last-write"), oldest, request);
    EXPECT_TRUE(request.option.StampZipLzh);
    EXPECT_FALSE(request.option.IgnoreSpecialFile);
    // Only --last-write was given, yet the creation rule also reports Oldest. Setting
    // fixedCreation then switches the creation rule to Fixed.
    EXPECT_EQ(LastWriteRule(request), TimeRule::Oldest);
    EXPECT_EQ(CreationRule(request), TimeRule::Oldest);
    request.fixedCreation = 0.5;
    EXPECT_EQ(CreationRule(request), TimeRule::Fixed);
}

TEST(OptionTable, EveryDesktopSwitchItNamesIsOneTheSwitchParserKnows) {
    for (const OptionRow& row : OptionTable()) {
        for (const std::string_view name : {row.switchOn, row.switchOff}) {
            if (name.empty()) {
                continue;
            }
            // The sub-folder choices take any first character before their two letters.
            const std::string argument = name.starts_with('/') ? std::string(name) : "/" + std::string(name);
            EXPECT_EQ(ParseCommandLine({argument}).switches.size(), 1U) << name;
        }
    }
}

} // namespace
} // namespace quivet::test
