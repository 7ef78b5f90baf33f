// The option table: every option of a run declared once, with its command-line flag, its settings-file key,
// its desktop switches, its help lines and its behaviour. The command line, --help, the settings files and
// the switch names are all read from it.
#pragma once

#include "request/option_keys.h"
#include "request/run_request.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quivet {

enum class DateRule { Keep, Newest, Oldest };

// How a command-line option takes its value.
enum class OptionArgument {
    None,     // "--trial"
    Ignored,  // "--help": whatever follows "=" is not looked at
    Inline,   // "--max-size=BYTES": the text after "=", empty when there is none
    Optional, // "--exif[=SECONDS]": `fallback` when no "=" follows
    File,     // "--journal FILE" or "--journal=FILE"
};

// What a value is, for its parsing and its messages.
enum class OptionValueKind { None, Rule, Day, Integer, Pattern, Text, Word };

// What the rows of a run are written as: by the output file's name (".csv" or else TSV) unless chosen.
enum class ResultsFormat { ByFileName, Tsv, Csv, JsonLines };

// A value as parsed from the command line.
struct OptionValue {
    std::string text;
    std::int64_t number = 0; // an Integer, or the place of a Rule's or a Word's word in the row's words
    TDateTime day = 0;
    DateRule rule = DateRule::Keep;
    bool firstOfItsOption = true; // repeated options: false from the second on
};

// What a command line asks for besides a run's options: which command, and where settings come from.
struct CommandChoices {
    bool help = false;
    bool version = false;
    bool inspect = false; // print the dates files carry instead of running
    std::optional<bool> progress;
    std::optional<std::string> undoJournal;
    std::optional<std::string> settingsFile;
    std::optional<std::string> foldersFile;
    std::optional<std::string> writeSettingsFile;
    ResultsFormat format = ResultsFormat::ByFileName;
    bool quiet = false;                    // only failures and the summary
    std::optional<std::string> completion; // print the completion script of this shell
};

struct OptionRow {
    std::string_view flag{};  // "--archives"; empty when the command line does not offer it
    std::string_view alias{}; // "-o"
    OptionArgument argument = OptionArgument::None;
    OptionValueKind kind = OptionValueKind::None;
    std::string_view fallback{}; // the value of an Optional argument left out
    // The words a Rule or a Word takes, in the order of their meanings (DateRule's for a Rule); shell
    // completions offer them.
    std::span<const std::string_view> words{};
    std::int64_t min = 0; // the range of an Integer
    std::int64_t max = 0;
    std::string_view settingsKey{}; // in the file's option section
    std::string_view switchOn{};    // the desktop program's switches
    std::string_view switchOff{};
    // A plain switch of the record: read, written (when not `fieldDefault`) and set (to `fieldOn`) by the table.
    bool TQuivetOption::*field = nullptr;
    bool fieldDefault = false;
    bool fieldOn = true;
    int helpRank = 0;            // order of the lines in --help; 0 shows none
    std::string_view helpName{}; // the left column of its line when it is not just the flag
    std::string_view helpEnglish{};
    std::string_view helpJapanese{};
    // Behaviour beyond a plain switch.
    void (*applyToRun)(RunRequest&, const OptionValue&) = nullptr;
    void (*applyToCommand)(CommandChoices&, const OptionValue&) = nullptr;
    void (*read)(const OptionRow&, const OptionKeyReader&, TQuivetOption&) = nullptr;
    void (*write)(const OptionRow&, OptionKeyWriter&, const TQuivetOption&) = nullptr;

    bool IsRunOption() const { return applyToRun != nullptr || field != nullptr; }
    bool IsStored() const { return !settingsKey.empty(); }
};

// In the order of the settings file's keys.
std::span<const OptionRow> OptionTable();
// The row of a command-line flag or its alias; null when there is none.
const OptionRow* FindOption(std::string_view flag);

// The words a row takes, separated by spaces ("tsv csv jsonl").
std::string OptionWords(const OptionRow& row);

// The settings file's options section, key by key in the file's order.
void ReadStoredOptions(const OptionKeyReader& reader, TQuivetOption& option);
void WriteStoredOptions(OptionKeyWriter& writer, const TQuivetOption& option);

// Lays one command-line value over the request.
void ApplyRunOption(const OptionRow& row, const OptionValue& value, RunRequest& request);

// The help lines of every option in --help order, each row's lines as written in the table.
std::string OptionHelp(bool japanese);

} // namespace quivet
