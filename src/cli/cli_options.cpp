/*
 * Turns the argument list into CliOptions through the option table. An argument is a path unless
 * it starts with '-'; a lone "-", an empty argument and everything after "--" are paths too. An
 * option is split at its first '=', looked up with FindOption, given its text by ValueText and
 * checked by ParseValue; any bad value throws UsageError with a message in the current message
 * language. Rows with applyToCommand change the command choices at once, while the others are kept
 * in the order given and applied later over a base request by ApplyCliOptions. UsageText joins the
 * table's help with the exit statuses.
 */
#include "cli/cli_options.h"
#include "cli/cli_messages.h"

#include "engine/path_exclusion.h"
#include "vocabulary/text_lines.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace quivet::cli {
namespace {

// The place of `value` among the row's words, or none.
std::optional<std::size_t> FindWord(const OptionRow& row, const std::string& value) {
    // The index is the value's position in row.words; the match is exact and case-sensitive.
    const auto found = std::find(row.words.begin(), row.words.end(), value);
    return found != row.words.end() ? std::optional(static_cast<std::size_t>(found - row.words.begin())) : std::nullopt;
}

// For a Rule row, ParseValue casts the returned index to DateRule, so that row's words must be
// listed in the same order as the enum's values.
std::size_t ParseWord(const OptionRow& row, const std::string& option, const std::string& value) {
    if (const auto place = FindWord(row, value)) {
        return *place;
    }
    // Rule rows get a fixed message that names newest, oldest and keep, instead of listing the
    // row's words.
    if (row.kind == OptionValueKind::Rule) {
        throw UsageError(Say("%1: expected newest, oldest or keep, not \"%2\"", {option, value}));
    }
    throw UsageError(Say("%1: expected one of %2, not \"%3\"", {option, OptionWords(row), value}));
}

std::int64_t ParseInteger(const std::string& option, const std::string& value, std::int64_t min, std::int64_t max) {
    std::int64_t number = 0;
    // from_chars accepts an optional leading '-' but no '+' or spaces. "12x" stops at 'x' and
    // fails the end check, and a number too big for int64 fails with result_out_of_range; both
    // cases produce the same message, which names min and max.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < min || number > max) {
        throw UsageError(Say("%1: expected a whole number from %2 to %3, not \"%4\"",
                             {option, std::to_string(min), std::to_string(max), value}));
    }
    return number;
}

TDateTime ParseDay(const std::string& option, const std::string& value) {
    DateTimeFields f;
    // Only the exact shape yyyy/MM/dd with a two-digit month and day is accepted; "2024/1/5" has
    // size 8 and fails at once. Each part is checked on its own, so "2024/13/01" is reported as
    // "13" against the range 1 to 12.
    if (value.size() == 10 && value[4] == '/' && value[7] == '/') {
        f.year = static_cast<int>(ParseInteger(option, value.substr(0, 4), 1, 9999));
        f.month = static_cast<int>(ParseInteger(option, value.substr(5, 2), 1, 12));
        f.day = static_cast<int>(ParseInteger(option, value.substr(8, 2), 1, 31));
        // Impossible days that pass the range checks, such as 2023/02/30, are left to
        // EncodeDateTime; when it gives no value, the general date message below is thrown.
        if (const auto date = EncodeDateTime(f)) {
            return *date;
        }
    }
    throw UsageError(Say("%1: expected a date as yyyy/MM/dd, not \"%2\"", {option, value}));
}

// A date to be written as given: only what every file system the program touches can hold.
TDateTime ParseGivenDay(const std::string& option, const std::string& value) {
    const TDateTime day = ParseDay(option, value);
    // ParseDay checks only the form and the calendar; this narrower range check applies only to
    // dates that will be written.
    if (!IsGivenDateInRange(day)) {
        throw UsageError(
            Say("%1: %2 is outside 1980/01/01 to 2107/12/31, the dates file systems can hold", {option, value}));
    }
    return day;
}

void CheckPattern(const std::string& pattern) {
    // The compiled pattern serves only as a check and is then discarded; the option value keeps
    // just the text.
    const CompiledPattern compiled(pattern);
    if (!compiled.IsValid()) {
        throw UsageError(Say("--exclude: invalid pattern \"%1\" at offset %2: %3",
                             {pattern, std::to_string(compiled.ErrorOffset()), compiled.Error()}));
    }
}

// Splits "--name=value"; `value` is empty and `hasValue` false for "--name".
struct Option {
    std::string name;
    std::string value;
    bool hasValue = false;
};

// Splits at the first '=', so "--exclude=a=b" gives the value "a=b". "--name=" has hasValue true
// with an empty value, which ValueText treats differently from "--name".
Option Split(const std::string& arg) {
    const auto eq = arg.find('=');
    if (eq == std::string::npos) {
        return {arg, {}, false};
    }
    return {arg.substr(0, eq), arg.substr(eq + 1), true};
}

// The raw text is always kept. number, rule and day are filled in only for the kinds that use
// them; Pattern, Text and None rows carry the text alone.
OptionValue ParseValue(const OptionRow& row, const std::string& name, const std::string& text) {
    OptionValue value;
    value.text = text;
    switch (row.kind) {
    case OptionValueKind::Rule:
    case OptionValueKind::Word:
        value.number = static_cast<std::int64_t>(ParseWord(row, name, text));
        if (row.kind == OptionValueKind::Rule) {
            value.rule = static_cast<DateRule>(value.number);
        }
        break;
    case OptionValueKind::Day:
        value.day = ParseGivenDay(name, text);
        break;
    case OptionValueKind::Integer:
        value.number = ParseInteger(name, text, row.min, row.max);
        break;
    case OptionValueKind::Pattern:
        CheckPattern(text);
        break;
    case OptionValueKind::None:
    case OptionValueKind::Text:
        break;
    }
    return value;
}

// The text of the option's value: after "=", or for a file the next argument.
std::string ValueText(const OptionRow& row, const Option& o, const std::vector<std::string>& args, std::size_t& i) {
    switch (row.argument) {
    case OptionArgument::None:
        if (o.hasValue) {
            throw UsageError(Say("%1 takes no value", {o.name}));
        }
        return {};
    case OptionArgument::Ignored:
    case OptionArgument::Inline:
        return o.value;
    case OptionArgument::Optional:
        // Without an '=', an Optional option takes the row's fallback text, which ParseValue then
        // checks like any given value.
        return o.hasValue ? o.value : std::string(row.fallback);
    case OptionArgument::File:
        // "--opt=" counts as given, so the file name is empty and the next argument is not taken.
        if (o.hasValue) {
            return o.value;
        }
        if (i + 1 >= args.size()) {
            throw UsageError(Say("%1: a file name is missing", {o.name}));
        }
        // Advancing i through the reference makes ParseCliOptions skip this argument, so a file
        // name that begins with '-' is taken as the name, not as an option.
        return args[++i];
    }
    return {};
}

} // namespace

// Only run options are found here, because options applied to the command never enter given.
bool CliOptions::Gave(std::string_view flag) const {
    for (const GivenOption& option : given) {
        if (option.row->flag == flag) {
            return true;
        }
    }
    return false;
}

CliOptions ParseCliOptions(const std::vector<std::string>& args) {
    CliOptions cli;
    bool onlyPaths = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Once onlyPaths is set by "--", later arguments that look like options, "--" included,
        // become paths.
        if (onlyPaths || arg.empty() || arg[0] != '-' || arg == "-") {
            cli.paths.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPaths = true;
            continue;
        }
        const Option o = Split(arg);
        const OptionRow* row = FindOption(o.name);
        if (row == nullptr) {
            throw UsageError(Say("unknown option %1", {o.name}));
        }
        OptionValue value = ParseValue(*row, o.name, ValueText(*row, o, args, i));
        if (row->applyToCommand != nullptr) {
            row->applyToCommand(cli.command, value);
        } else {
            // Computed before the push, so only the first occurrence of a flag is marked:
            // "--exclude=a --exclude=b" gives true, then false.
            value.firstOfItsOption = !cli.Gave(row->flag);
            cli.given.push_back({row, std::move(value)});
        }
    }
    return cli;
}

RunRequest ApplyCliOptions(const CliOptions& cli, RunRequest request) {
    for (const GivenOption& option : cli.given) {
        // Options are applied in the order given, so for a repeated option, or for options that
        // touch the same setting, the later one is applied last.
        ApplyRunOption(*option.row, option.value, request);
    }
    return request;
}

std::string UsageText() {
    // The help text is chosen by the language at the moment of the call, so the language must be
    // set before UsageText is used.
    if (MessageLanguage() == InterfaceLanguage::Japanese) {
        return R"(使い方: quivet-cli [オプション] フォルダ...
        quivet-cli --inspect ファイル...
        quivet-cli --write-settings ファイル.fl [オプション]
        quivet-cli --undo 記録 [--trial] [--output=ファイル]

各フォルダ以下のツリーのフォルダの日時を、その中のファイルから設定します。

)" + OptionHelp(true) +
               R"(
終了ステータス:
  0    すべての項目を設定したか、無視した
  1    設定できなかった項目か、読めなかったフォルダがある (それぞれ標準エラーで説明します)
  2    使い方の誤り、フォルダがない、または (--no-wait で) ツリーが別の実行中。何も書いていません
  3    結果を書き終えられなかった
       (元に戻すための記録を書けない実行は、次の書き込みの前に止まり、ステータス 1 になります)
  130  Ctrl+C (SIGINT) で中止、143 は SIGTERM で中止: ここまでの結果は書き出してあります
)";
    }
    return R"(usage: quivet-cli [options] FOLDER...
       quivet-cli --inspect FILE...
       quivet-cli --write-settings FILE.fl [options]
       quivet-cli --undo JOURNAL [--trial] [--output=FILE]

Dates every folder of each FOLDER tree from the files beneath it.

)" + OptionHelp(false) +
           R"(
Exit status:
  0    every item stamped or left out
  1    some item not stamped or some folder not read (each one explained on standard error)
  2    usage error, missing folder, or (with --no-wait) a tree busy with another run; nothing was written
  3    the results could not be written completely
       (a run whose undo journal cannot be written stops before its next write, with status 1)
  130  stopped by Ctrl+C (SIGINT), 143 stopped by SIGTERM: the results so far are written
)";
}

} // namespace quivet::cli
