// The program's command-line switches as plain data: what the window must do, in argument order.
#pragma once

#include "engine/quivet_option.h"
#include "launch/environment_text.h"

#include <optional>
#include <string>
#include <vector>

namespace quivet {

enum class RootChoice { Desktop, MyDocument, MyComputer, MyNetwork, FolderList };

enum class SwitchKind {
    Root,             // "/RD", "/RP", "/RC", "/RN": `root` names the tree root
    ShowSpecialFiles, // "/e-": special files are not ignored
    NewestUpdateOn,   // "/n", "/n+": last-write time from the newest file (the oldest mode off)
    NewestUpdateOff,  // "/n-"
    OldestUpdateOn,   // "/u", "/u+": last-write time from the oldest file (the newest mode off)
    OldestUpdateOff,  // "/u-"
    NewestCreateOn,   // "/c+": creation time from the newest file (the oldest mode off)
    NewestCreateOff,  // "/c-"
    OldestCreateOn,   // "/o+": creation time from the oldest file (the newest mode off)
    OldestCreateOff,  // "/o-"
    ZipLzhOn,         // "/z+"
    ZipLzhOff,        // "/z-"
    ResultFile,       // "/f:NAME": `resultFileName` is NAME with environment references expanded
    Clip,             // "/l": copy the results to the clipboard at the end of the unattended run
    StartNormal,      // "/s"
    StartSimulation,  // "/t"
    ModeNormal,       // "/ms": the window opens with the real run chosen on its start button, starting nothing
    ModeSimulation,   // "/mt": the window opens with the trial run chosen, starting nothing
    SubFile,          // any first character, then "k+"
    SubFolder,        // any first character, then "b+"
    UpdateToRoot,     // any first character, then "r+"
    StampWithoutFiles // any first character, then "m+"
};

struct CommandSwitch {
    SwitchKind kind = SwitchKind::Clip;
    RootChoice root = RootChoice::MyComputer; // for SwitchKind::Root
    std::string resultFileName;               // for SwitchKind::ResultFile

    bool operator==(const CommandSwitch&) const = default;
};

enum class StartMode { Normal, Simulation };

struct CommandLine {
    // Every argument that matched a switch, first to last (arguments matching none are left out).
    std::vector<CommandSwitch> switches;
    // The four choices that hold wherever their switch stands; "k+" with "b+" leaves only `subFolder`.
    bool subFile = false;
    bool subFolder = false;
    bool updateToRoot = false;
    bool stampWithoutFiles = false;
    // The first "/s" or "/t": an unattended run that ends the program.
    std::optional<StartMode> start;
    // The last "/ms" or "/mt": the mode the window's start button opens in (the desktop's actions "試行" and
    // "実行" on a folder); nullopt: the built-in real run, or a settings file's choice.
    std::optional<StartMode> mode;
    // The last argument, always also examined as a path (see DecidePathArgument); nullopt without arguments.
    std::optional<std::string> pathArgument;
};

// Each argument is compared whole with the switches, ignoring letter case; "/f:" compares its prefix.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const EnvironmentLookup& environment = SystemEnvironment());

// The window state that the switch pass changes, as plain data.
struct SwitchState {
    RootChoice root = RootChoice::MyComputer;
    bool ignoreSpecialFile = true;
    bool stampNewUpdate = true;
    bool stampOldUpdate = false;
    bool stampNewCreate = false;
    bool stampOldCreate = true;
    bool stampZipLzh = false;
    bool ignoreSubFile = false;
    bool ignoreSubFolder = false;
    bool updateToRoot = false;
    bool stampWithoutFiles = false;
    bool clip = false;
    std::string resultFileName;

    bool operator==(const SwitchState&) const = default;
};

// Applies one switch. Root switches only record the new root: the window rebuilds its tree when it differs.
void ApplySwitch(SwitchState& state, const CommandSwitch& commandSwitch);
// The whole switch pass: "/l" off, every switch in argument order, then the sub-folder choices from
// "k+" and "b+" alone (they override a loaded option settings file, unlike "r+" and "m+").
void ApplySwitchPass(SwitchState& state, const CommandLine& commandLine);

// Between a record and the switch state: root flags, special files, date modes, archives, the sub-folder
// choices, walking to the root and folders without files. Clip and result file stay as they were.
SwitchState SwitchStateFromOption(const TQuivetOption& option);
void StoreSwitchState(const SwitchState& state, TQuivetOption& option);

} // namespace quivet
