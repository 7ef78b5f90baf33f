/*
 * Tests the command-line parse and the switch pass. ParseCommandLine turns the arguments into a
 * CommandLine, using Lookup for environment references. ApplySwitchPass then folds its switches
 * into a SwitchState, which starts either from defaults or from a loaded TQuivetOption through
 * SwitchStateFromOption, and StoreSwitchState writes it back. The table states each expected
 * result as a change to the default state, plus the start mode. Separate tests cover the clip
 * reset, how switches override or add to loaded options, mode switches and the ordered switch
 * list.
 */
#include "launch/command_line.h"

#include <gtest/gtest.h>

#include <functional>

namespace quivet {
namespace {

// Resolves only TEMP. Every other name is unset, which lets a case show an unset %NOPE% reference
// kept as written.
std::optional<std::string> Lookup(const std::string& name) {
    return name == "TEMP" ? std::optional<std::string>("/var/tmp") : std::nullopt;
}

// The window's state at start: built-in defaults.
SwitchState StartState() {
    return SwitchState{};
}

struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    std::function<void(SwitchState&)> expect; // the state after the switch pass, from the start state
    std::optional<StartMode> start;
};

class CommandLineSwitches : public testing::TestWithParam<CommandLineCase> {};

// The whole state is compared for equality, so a switch that changes any field the case's lambda
// does not set fails the test.
TEST_P(CommandLineSwitches, ProduceTheWindowState) {
    const CommandLineCase& c = GetParam();
    const CommandLine commandLine = ParseCommandLine(c.arguments, Lookup);
    SwitchState state = StartState();
    ApplySwitchPass(state, commandLine);
    SwitchState expected = StartState();
    c.expect(expected);
    EXPECT_EQ(state, expected);
    EXPECT_EQ(commandLine.start, c.start);
    // The last argument is always expected as the path argument, even when it is a switch such as
    // "/s".
    if (c.arguments.empty()) {
        EXPECT_FALSE(commandLine.pathArgument);
    } else {
        EXPECT_EQ(commandLine.pathArgument, c.arguments.back());
    }
}

// Cases with an empty lambda expect the defaults. For example, "/u+" followed by "/N+" ends at the
// defaults, and "/o+" alone changes nothing. With "/t" before "/S", the start mode is Simulation.
const CommandLineCase kCases[] = {
    {"no_arguments", {}, [](SwitchState&) {}, std::nullopt},
    {"s_alone_starts_normal", {"/s"}, [](SwitchState&) {}, StartMode::Normal},
    {"desktop_root_with_s", {"/RD", "/s"}, [](SwitchState& s) { s.root = RootChoice::Desktop; }, StartMode::Normal},
    {"first_of_s_and_t_decides", {"/t", "/S"}, [](SwitchState&) {}, StartMode::Simulation},
    {"last_root_switch_stands", {"/rn", "/RP"}, [](SwitchState& s) { s.root = RootChoice::MyDocument; }, std::nullopt},
    {"e_minus_twice_still_shows_special_files",
     {"/e-", "/E-"},
     [](SwitchState& s) { s.ignoreSpecialFile = false; },
     std::nullopt},
    {"oldest_update_turns_newest_off",
     {"/u"},
     [](SwitchState& s) { s.stampNewUpdate = false, s.stampOldUpdate = true; },
     std::nullopt},
    {"newest_update_after_oldest", {"/u+", "/N+"}, [](SwitchState&) {}, std::nullopt},
    {"newest_update_off", {"/n-"}, [](SwitchState& s) { s.stampNewUpdate = false; }, std::nullopt},
    {"oldest_update_off_leaves_newest", {"/u-"}, [](SwitchState&) {}, std::nullopt},
    {"oldest_create_alone_keeps_default", {"/o+"}, [](SwitchState&) {}, std::nullopt},
    {"newest_create_turns_oldest_off",
     {"/c+"},
     [](SwitchState& s) { s.stampNewCreate = true, s.stampOldCreate = false; },
     std::nullopt},
    {"both_create_modes_off", {"/c-", "/o-"}, [](SwitchState& s) { s.stampOldCreate = false; }, std::nullopt},
    {"c_without_sign_is_no_switch", {"/c"}, [](SwitchState&) {}, std::nullopt},
    {"archives_on_then_off", {"/z+", "/z-"}, [](SwitchState&) {}, std::nullopt},
    {"archives_on", {"/Z+"}, [](SwitchState& s) { s.stampZipLzh = true; }, std::nullopt},
    {"result_file_expanded",
     {"/f:%TEMP%/x.csv"},
     [](SwitchState& s) { s.resultFileName = "/var/tmp/x.csv"; },
     std::nullopt},
    {"result_file_unset_reference_kept",
     {"/F:%NOPE%/x.csv"},
     [](SwitchState& s) { s.resultFileName = "%NOPE%/x.csv"; },
     std::nullopt},
    {"clip", {"/l", "/data"}, [](SwitchState& s) { s.clip = true; }, std::nullopt},
    {"dash_k_plus_counts", {"-k+"}, [](SwitchState& s) { s.ignoreSubFile = true; }, std::nullopt},
    {"any_first_character_and_case",
     {"xK+", "/R+", "-m+"},
     [](SwitchState& s) { s.ignoreSubFile = s.updateToRoot = s.stampWithoutFiles = true; },
     std::nullopt},
    {"bare_k_plus_does_not_count", {"k+"}, [](SwitchState&) {}, std::nullopt},
    {"three_characters_before_plus_do_not_count", {"//k+"}, [](SwitchState&) {}, std::nullopt},
    {"dash_s_is_not_slash_s", {"-s", "-t"}, [](SwitchState&) {}, std::nullopt},
    {"k_and_b_leave_only_b", {"/k+", "/b+"}, [](SwitchState& s) { s.ignoreSubFolder = true; }, std::nullopt},
    {"b_and_k_leave_only_b", {"/b+", "/k+"}, [](SwitchState& s) { s.ignoreSubFolder = true; }, std::nullopt},
    {"multibyte_first_character", {"ーr+"}, [](SwitchState& s) { s.updateToRoot = true; }, std::nullopt},
    {"unknown_arguments_ignored", {"/x", "/RDX", "/n+x", "folder"}, [](SwitchState&) {}, std::nullopt},
};

// Names each instance after its case, so a failure shows which row broke.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineSwitches, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

// A clip flag already on is cleared by a pass whose arguments hold no "/l".
TEST(CommandLineSwitches, ClipIsTurnedOffBeforeThePass) {
    SwitchState state;
    state.clip = true;
    ApplySwitchPass(state, ParseCommandLine({"/s"}, Lookup));
    EXPECT_FALSE(state.clip);
}

// Starting from a file with IgnoreSubFolder and UpdateToRoot on, the pass with "/m+" clears
// IgnoreSubFolder although no "/k+" or "/b+" is given. UpdateToRoot stays on and StampWithoutFiles
// becomes 1.
TEST(CommandLineSwitches, KAndBOverrideALoadedFileWhileRAndMOnlyAdd) {
    TQuivetOption loaded;
    loaded.IgnoreSubFolder = true;
    loaded.UpdateToRoot = true;
    SwitchState state = SwitchStateFromOption(loaded);
    ApplySwitchPass(state, ParseCommandLine({"/m+", "/s"}, Lookup));
    StoreSwitchState(state, loaded);
    EXPECT_FALSE(loaded.IgnoreSubFolder);
    EXPECT_FALSE(loaded.IgnoreSubFile);
    EXPECT_TRUE(loaded.UpdateToRoot);
    EXPECT_EQ(loaded.StampWithoutFiles, 1u);
}

// A pass without a root switch keeps the loaded FolderList root. A later "/RC" sets MyComputer,
// which is stored as IsMyComputer on and IsFolderList off.
TEST(CommandLineSwitches, RootSwitchesLeaveAFolderListRootWhenNoneIsGiven) {
    TQuivetOption loaded;
    loaded.IsMyComputer = false;
    loaded.IsFolderList = true;
    SwitchState state = SwitchStateFromOption(loaded);
    ApplySwitchPass(state, ParseCommandLine({"/z+"}, Lookup));
    EXPECT_EQ(state.root, RootChoice::FolderList);
    ApplySwitchPass(state, ParseCommandLine({"/RC"}, Lookup));
    StoreSwitchState(state, loaded);
    EXPECT_TRUE(loaded.IsMyComputer);
    EXPECT_FALSE(loaded.IsFolderList);
}

// The mode is read from "/mt" or "/ms" in either letter case, and is empty when neither is given.
TEST(CommandLineSwitches, ModeSwitchesChooseTheStartButtonAndStartNothing) {
    EXPECT_EQ(ParseCommandLine({"/mt", "/home/u/Photos"}, Lookup).mode, StartMode::Simulation);
    EXPECT_EQ(ParseCommandLine({"/MS", "/home/u/Photos"}, Lookup).mode, StartMode::Normal);
    EXPECT_FALSE(ParseCommandLine({"/home/u/Photos"}, Lookup).mode);
    // The last one stands; neither starts a run, and neither changes the switch state.
    const CommandLine commandLine = ParseCommandLine({"/mt", "/ms", "/home/u/Photos"}, Lookup);
    EXPECT_EQ(commandLine.mode, StartMode::Normal);
    EXPECT_FALSE(commandLine.start);
    SwitchState state = StartState();
    ApplySwitchPass(state, commandLine);
    EXPECT_EQ(state, StartState());
    EXPECT_EQ(commandLine.pathArgument, "/home/u/Photos");
    // Not one of the "any character, then m+" choices.
    EXPECT_FALSE(commandLine.stampWithoutFiles);
}

// The plain argument "other" is not listed. The result-file switch keeps the text after its colon,
// here "a".
TEST(CommandLineSwitches, SwitchesAreListedInArgumentOrder) {
    const CommandLine commandLine = ParseCommandLine({"/RD", "other", "/f:a", "/RC"}, Lookup);
    const std::vector<CommandSwitch> expected{
        {SwitchKind::Root, RootChoice::Desktop, ""},
        {SwitchKind::ResultFile, RootChoice::MyComputer, "a"},
        {SwitchKind::Root, RootChoice::MyComputer, ""},
    };
    EXPECT_EQ(commandLine.switches, expected);
}

} // namespace
} // namespace quivet
