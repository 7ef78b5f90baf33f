/*
 * Turns the argument list into plain switch data and applies it to a window's switch state.
 * ParseCommandLine matches each argument against the table, the "/f:" prefix and the four choices,
 * keeps every match in order and sets the start, mode and choice fields from them. ApplySwitchPass
 * then replays the kept switches through ApplySwitch. SwitchStateFromOption and StoreSwitchState
 * copy the same settings between a TQuivetOption record and a SwitchState, so a state can be
 * loaded, changed by the pass and stored back.
 */
#include "launch/command_line.h"

#include "settings/text_rules.h"

#include <array>

namespace quivet {
namespace {

// root is read only for SwitchKind::Root entries; the others keep the default.
struct SwitchName {
    std::string_view text;
    SwitchKind kind;
    RootChoice root = RootChoice::MyComputer;
};

// Arguments compared whole; the first match wins.
constexpr std::array<SwitchName, 22> kSwitches{{
    {"/RD", SwitchKind::Root, RootChoice::Desktop},
    {"/RP", SwitchKind::Root, RootChoice::MyDocument},
    {"/RC", SwitchKind::Root, RootChoice::MyComputer},
    {"/RN", SwitchKind::Root, RootChoice::MyNetwork},
    {"/e-", SwitchKind::ShowSpecialFiles},
    {"/n", SwitchKind::NewestUpdateOn},
    {"/n+", SwitchKind::NewestUpdateOn},
    {"/n-", SwitchKind::NewestUpdateOff},
    {"/u", SwitchKind::OldestUpdateOn},
    {"/u+", SwitchKind::OldestUpdateOn},
    {"/u-", SwitchKind::OldestUpdateOff},
    {"/c+", SwitchKind::NewestCreateOn},
    {"/c-", SwitchKind::NewestCreateOff},
    {"/o+", SwitchKind::OldestCreateOn},
    {"/o-", SwitchKind::OldestCreateOff},
    {"/z+", SwitchKind::ZipLzhOn},
    {"/z-", SwitchKind::ZipLzhOff},
    {"/l", SwitchKind::Clip},
    {"/s", SwitchKind::StartNormal},
    {"/t", SwitchKind::StartSimulation},
    {"/ms", SwitchKind::ModeNormal},
    {"/mt", SwitchKind::ModeSimulation},
}};

constexpr std::string_view kResultFilePrefix = "/f:";

// The four choices take any first character before their two letters.
constexpr std::array<std::pair<std::string_view, SwitchKind>, 4> kChoices{{
    {"k+", SwitchKind::SubFile},
    {"b+", SwitchKind::SubFolder},
    {"r+", SwitchKind::UpdateToRoot},
    {"m+", SwitchKind::StampWithoutFiles},
}};

std::optional<CommandSwitch> MatchSwitch(std::string_view argument, const EnvironmentLookup& environment) {
    // The table is searched before the prefix and the choices, so an argument equal to a table
    // entry never reaches them.
    for (const SwitchName& name : kSwitches) {
        if (EqualsIgnoringCase(argument, name.text)) {
            return CommandSwitch{name.kind, name.root, {}};
        }
    }
    if (StartsWithIgnoringCase(argument, kResultFilePrefix)) {
        // Case is ignored for the prefix only; the rest is expanded with the given environment
        // lookup, so "/F:x" and "/f:x" name the same file.
        return CommandSwitch{SwitchKind::ResultFile, RootChoice::MyComputer,
                             ExpandEnvironmentText(argument.substr(kResultFilePrefix.size()), environment)};
    }
    // The first character may be a multi-byte one: what follows it must be the two letters exactly.
    if (!argument.empty()) {
        std::size_t first = 1;
        // Skips the UTF-8 continuation bytes (10xxxxxx) of the first character: for a first
        // character of three bytes, first ends at 3 and the remainder "k+" matches SubFile; for
        // "-b+", first is 1.
        while (first < argument.size() && (static_cast<unsigned char>(argument[first]) & 0xC0) == 0x80) {
            ++first;
        }
        for (const auto& [letters, kind] : kChoices) {
            // Only the bytes after the first character are compared, so "k+" alone, with nothing
            // before it, is not a choice.
            if (EqualsIgnoringCase(argument.substr(first), letters)) {
                return CommandSwitch{kind, RootChoice::MyComputer, {}};
            }
        }
    }
    return std::nullopt;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const EnvironmentLookup& environment) {
    CommandLine commandLine;
    for (const std::string& argument : arguments) {
        // Arguments matching nothing, such as a path, are skipped here, but the last argument
        // still becomes pathArgument below, even if it matched a switch.
        std::optional<CommandSwitch> matched = MatchSwitch(argument, environment);
        if (!matched) {
            continue;
        }
        switch (matched->kind) {
        case SwitchKind::StartNormal:
        case SwitchKind::StartSimulation:
            // Only the first of "/s" and "/t" counts: "/t /s" starts a trial run.
            if (!commandLine.start) {
                commandLine.start =
                    matched->kind == SwitchKind::StartNormal ? StartMode::Normal : StartMode::Simulation;
            }
            break;
        case SwitchKind::ModeNormal:
        case SwitchKind::ModeSimulation:
            // Each mode switch overwrites the one before, so the later one wins.
            commandLine.mode = matched->kind == SwitchKind::ModeNormal ? StartMode::Normal : StartMode::Simulation;
            break;
        case SwitchKind::SubFile:
            commandLine.subFile = true;
            break;
        case SwitchKind::SubFolder:
            commandLine.subFolder = true;
            break;
        case SwitchKind::UpdateToRoot:
            commandLine.updateToRoot = true;
            break;
        case SwitchKind::StampWithoutFiles:
            commandLine.stampWithoutFiles = true;
            break;
        default:
            break;
        }
        commandLine.switches.push_back(std::move(*matched));
    }
    // The two sub-folder choices exclude each other; not looking at sub-folders at all wins.
    if (commandLine.subFolder) {
        // Example: "xk+ xb+" ends with subFile false and subFolder true, in either order.
        commandLine.subFile = false;
    }
    if (!arguments.empty()) {
        commandLine.pathArgument = arguments.back();
    }
    return commandLine;
}

void ApplySwitch(SwitchState& state, const CommandSwitch& commandSwitch) {
    switch (commandSwitch.kind) {
    case SwitchKind::Root:
        state.root = commandSwitch.root;
        break;
    case SwitchKind::ShowSpecialFiles:
        state.ignoreSpecialFile = false;
        break;
    case SwitchKind::NewestUpdateOn:
        // Turning a newest mode on turns the matching oldest mode off and the other way round, so
        // the switch just applied wins; the off switches clear only their own flag.
        state.stampNewUpdate = true;
        state.stampOldUpdate = false;
        break;
    case SwitchKind::NewestUpdateOff:
        state.stampNewUpdate = false;
        break;
    case SwitchKind::OldestUpdateOn:
        state.stampOldUpdate = true;
        state.stampNewUpdate = false;
        break;
    case SwitchKind::OldestUpdateOff:
        state.stampOldUpdate = false;
        break;
    case SwitchKind::NewestCreateOn:
        state.stampNewCreate = true;
        state.stampOldCreate = false;
        break;
    case SwitchKind::NewestCreateOff:
        state.stampNewCreate = false;
        break;
    case SwitchKind::OldestCreateOn:
        state.stampOldCreate = true;
        state.stampNewCreate = false;
        break;
    case SwitchKind::OldestCreateOff:
        state.stampOldCreate = false;
        break;
    case SwitchKind::ZipLzhOn:
        state.stampZipLzh = true;
        break;
    case SwitchKind::ZipLzhOff:
        state.stampZipLzh = false;
        break;
    case SwitchKind::ResultFile:
        state.resultFileName = commandSwitch.resultFileName;
        break;
    case SwitchKind::Clip:
        state.clip = true;
        break;
    case SwitchKind::SubFile:
        state.ignoreSubFile = true;
        state.ignoreSubFolder = false;
        break;
    case SwitchKind::SubFolder:
        state.ignoreSubFolder = true;
        state.ignoreSubFile = false;
        break;
    case SwitchKind::UpdateToRoot:
        state.updateToRoot = true;
        break;
    case SwitchKind::StampWithoutFiles:
        state.stampWithoutFiles = true;
        break;
    case SwitchKind::StartNormal:
    case SwitchKind::StartSimulation:
    case SwitchKind::ModeNormal:
    case SwitchKind::ModeSimulation:
        // These four were handled by ParseCommandLine and change no state here.
        break;
    }
}

void ApplySwitchPass(SwitchState& state, const CommandLine& commandLine) {
    // clip starts off on each pass, so it is on only if "/l" is among the switches.
    state.clip = false;
    for (const CommandSwitch& commandSwitch : commandLine.switches) {
        ApplySwitch(state, commandSwitch);
    }
    // These two overwrite what the SubFile and SubFolder switches set above and whatever the state
    // held before: with neither switch, both become false.
    state.ignoreSubFile = commandLine.subFile;
    state.ignoreSubFolder = commandLine.subFolder;
}

SwitchState SwitchStateFromOption(const TQuivetOption& option) {
    SwitchState state;
    // The first set flag in this order wins; with none set the root is MyComputer.
    state.root = option.IsDesktop      ? RootChoice::Desktop
                 : option.IsMyDocument ? RootChoice::MyDocument
                 : option.IsMyComputer ? RootChoice::MyComputer
                 : option.IsMyNetwork  ? RootChoice::MyNetwork
                 : option.IsFolderList ? RootChoice::FolderList
                                       : RootChoice::MyComputer;
    state.ignoreSpecialFile = option.IgnoreSpecialFile;
    state.stampNewUpdate = option.StampNewUpdate;
    state.stampOldUpdate = option.StampOldUpdate;
    state.stampNewCreate = option.StampNewCreate;
    state.stampOldCreate = option.StampOldCreate;
    state.stampZipLzh = option.StampZipLzh;
    state.ignoreSubFile = option.IgnoreSubFile;
    state.ignoreSubFolder = option.IgnoreSubFolder;
    state.updateToRoot = option.UpdateToRoot;
    // StampWithoutFiles is a number in the record: any nonzero value is on, and StoreSwitchState
    // writes it back as 1 or 0.
    state.stampWithoutFiles = option.StampWithoutFiles != 0;
    return state;
}

void StoreSwitchState(const SwitchState& state, TQuivetOption& option) {
    // Exactly one root flag is set on storing, even if the record had several.
    option.IsDesktop = state.root == RootChoice::Desktop;
    option.IsMyDocument = state.root == RootChoice::MyDocument;
    option.IsMyComputer = state.root == RootChoice::MyComputer;
    option.IsMyNetwork = state.root == RootChoice::MyNetwork;
    option.IsFolderList = state.root == RootChoice::FolderList;
    option.IgnoreSpecialFile = state.ignoreSpecialFile;
    option.StampNewUpdate = state.stampNewUpdate;
    option.StampOldUpdate = state.stampOldUpdate;
    option.StampNewCreate = state.stampNewCreate;
    option.StampOldCreate = state.stampOldCreate;
    option.StampZipLzh = state.stampZipLzh;
    option.IgnoreSubFile = state.ignoreSubFile;
    option.IgnoreSubFolder = state.ignoreSubFolder;
    option.UpdateToRoot = state.updateToRoot;
    option.StampWithoutFiles = state.stampWithoutFiles ? 1 : 0;
}

} // namespace quivet
