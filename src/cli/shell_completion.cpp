/*
 * Bash, zsh and fish completion scripts are built as text from OptionTable, so they follow the
 * table rather than a fixed list. Each row's flag, alias, argument kind, words and English help
 * decide what it adds. Bash gets one case per option with words, a pattern of file-taking options
 * and a word list for compgen. Zsh gets one _arguments spec per name, and fish gets one complete
 * line per row that has a flag. CompletionScript picks the script by the shell's name.
 */
#include "cli/shell_completion.h"

#include "request/option_table.h"

#include <algorithm>

namespace quivet::cli {
namespace {

// The help of a row on one line.
std::string Description(const OptionRow& row) {
    std::string text(row.helpEnglish);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The name of an option's value in --help ("--jobs=N" gives "N"), or "VALUE".
std::string_view ValueName(const OptionRow& row) {
    // The value name runs from just after the first '=' or space to the end of helpName.
    const std::size_t start = row.helpName.find_first_of("= ");
    return start == std::string_view::npos ? std::string_view("VALUE") : row.helpName.substr(start + 1);
}

// `text` with a backslash before each character of `special`.
std::string Escaped(std::string_view text, std::string_view special) {
    std::string escaped;
    for (const char c : text) {
        if (special.find(c) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

bool TakesFile(const OptionRow& row) {
    return row.argument == OptionArgument::File;
}

// The options that take a file, with their aliases, as one bash pattern ("--journal|--undo|...|-o").
std::string FileOptionsPattern() {
    std::string pattern;
    for (const OptionRow& row : OptionTable()) {
        // Each name, flag or alias, is added only when it is not empty, so an option without a
        // short form adds one name.
        for (const std::string_view name : {row.flag, row.alias}) {
            if (TakesFile(row) && !name.empty()) {
                pattern += (pattern.empty() ? "" : "|") + std::string(name);
            }
        }
    }
    return pattern;
}

// Every word an option starts as: "--trial", "--last-write=" (the value follows in the same word), "-o".
std::string BashOptionWords() {
    std::string words;
    for (const OptionRow& row : OptionTable()) {
        if (row.flag.empty()) {
            continue;
        }
        words += (words.empty() ? "" : " ") + std::string(row.flag);
        // Inline options end in "=" so the value is typed in the same word; the script then turns
        // off the trailing space when such a word is among the matches.
        if (row.argument == OptionArgument::Inline) {
            words += '=';
        }
        if (!row.alias.empty()) {
            words += " " + std::string(row.alias);
        }
    }
    return words;
}

std::string BashWordCases() {
    std::string cases;
    for (const OptionRow& row : OptionTable()) {
        // Only rows with a fixed list of words get a case, which offers those words for the value
        // after "=".
        if (!row.flag.empty() && !row.words.empty()) {
            cases += "        " + std::string(row.flag) + ") mapfile -t COMPREPLY < <(compgen -W \"" +
                     OptionWords(row) + "\" -- \"$value\") ;;\n";
        }
    }
    return cases;
}

std::string BashScript() {
    // The pattern is used twice: as the case label for a "--flag=value" word, and as an
    // extended-glob match for the word just before the cursor's word.
    const std::string files = FileOptionsPattern();
    // The script splits COMP_LINE up to the cursor at whitespace: word is the text after the last
    // space and prev is the word before it. A "-flag=value" word completes its value, a word after
    // a file-taking option completes a file name, and a word starting with "-" completes option
    // names. Anything else completes a file name.
    return "# bash completion for quivet-cli, made from its option table by quivet-cli --completion=bash\n"
           "_quivet_cli_files() {\n"
           "    compopt -o filenames 2>/dev/null\n"
           "    mapfile -t COMPREPLY < <(compgen -f -- \"$1\")\n"
           "}\n"
           "_quivet_cli() {\n"
           "    local line=${COMP_LINE:0:COMP_POINT}\n"
           "    local word=${line##*[[:space:]]}\n"
           "    local before=${line%\"$word\"}\n"
           "    before=${before%\"${before##*[![:space:]]}\"}\n"
           "    local prev=${before##*[[:space:]]}\n"
           "    COMPREPLY=()\n"
           "    if [[ $word == -*=* ]]; then\n"
           "        local flag=${word%%=*} value=${word#*=}\n"
           "        case $flag in\n" +
           BashWordCases() + "        " + files +
           ") _quivet_cli_files \"$value\" ;;\n"
           "        esac\n"
           "        # Bash replaces only what follows \"=\" when it breaks words there, as it does by default.\n"
           "        if [[ $COMP_WORDBREAKS != *=* ]]; then\n"
           "            COMPREPLY=(\"${COMPREPLY[@]/#/$flag=}\")\n"
           "        fi\n"
           "    elif [[ $prev == @(" +
           files +
           ") ]]; then\n"
           "        _quivet_cli_files \"$word\"\n"
           "    elif [[ $word == -* ]]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -W \"" +
           BashOptionWords() +
           "\" -- \"$word\")\n"
           "        if [[ \" ${COMPREPLY[*]} \" == *\"= \"* ]]; then\n"
           "            compopt -o nospace 2>/dev/null\n"
           "        fi\n"
           "    else\n"
           "        _quivet_cli_files \"$word\"\n"
           "    fi\n"
           "}\n"
           "complete -F _quivet_cli quivet-cli\n";
}

// `text` in single quotes for a POSIX shell.
std::string ShellQuoted(std::string_view text) {
    // Each single quote becomes '\'' (close, escaped quote, reopen), so it's gives 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// One word of zsh's _arguments: 'NAME[DESCRIPTION]:VALUE:ACTION'.
std::string ZshArgument(const OptionRow& row, std::string_view name) {
    // An inline option is written NAME=-, a file-taking flag NAME= and its alias NAME+; these are
    // _arguments' forms for how the value is attached.
    const bool isAlias = name == row.alias;
    std::string word(name);
    switch (row.argument) {
    case OptionArgument::Inline:
        word += "=-";
        break;
    case OptionArgument::File:
        word += isAlias ? "+" : "=";
        break;
    default:
        break;
    }
    // Brackets, colons and backslashes in the help are escaped because _arguments reads them as
    // syntax.
    word += "[" + Escaped(Description(row), "[]:\\") + "]";
    if (row.argument == OptionArgument::Inline || row.argument == OptionArgument::File) {
        // The action is _files for file options, the row's words in parentheses when it has some,
        // and a lone space otherwise.
        const std::string action = TakesFile(row) ? "_files" : row.words.empty() ? " " : "(" + OptionWords(row) + ")";
        word += ":" + Escaped(ValueName(row), ":\\") + ":" + action;
    }
    return ShellQuoted(word);
}

std::string ZshScript() {
    std::string script = "#compdef quivet-cli\n"
                         "# zsh completion for quivet-cli, made from its option table by quivet-cli --completion=zsh\n"
                         "_arguments -s -S \\\n";
    for (const OptionRow& row : OptionTable()) {
        for (const std::string_view name : {row.flag, row.alias}) {
            if (!name.empty()) {
                script += "    " + ZshArgument(row, name) + " \\\n";
            }
        }
    }
    // The last spec completes any number of plain arguments as folders or files.
    return script + "    '*:folder or file:_files'\n";
}

std::string FishLine(const OptionRow& row) {
    std::string line = "complete -c quivet-cli";
    if (!row.alias.empty()) {
        // The alias loses its one leading dash and the flag its two, because fish's -s and -l take
        // bare names.
        line += " -s " + std::string(row.alias.substr(1));
    }
    line += " -l " + std::string(row.flag.substr(2));
    if (TakesFile(row)) {
        // -r -F: a value is required and file names are offered for it; -x: a value is required
        // and file names are not offered.
        line += " -r -F";
    } else if (row.argument == OptionArgument::Inline) {
        line += " -x";
        if (!row.words.empty()) {
            line += " -a '" + OptionWords(row) + "'";
        }
    }
    if (!row.helpEnglish.empty()) {
        line += " -d '" + Escaped(Description(row), "'\\") + "'";
    }
    return line + "\n";
}

std::string FishScript() {
    std::string script =
        "# fish completion for quivet-cli, made from its option table by quivet-cli --completion=fish\n";
    for (const OptionRow& row : OptionTable()) {
        if (!row.flag.empty()) {
            script += FishLine(row);
        }
    }
    return script;
}

} // namespace

std::string CompletionScript(std::string_view shell) {
    if (shell == "zsh") {
        return ZshScript();
    }
    if (shell == "fish") {
        return FishScript();
    }
    // Any name other than zsh or fish, the empty one included, gives the bash script.
    return BashScript();
}

} // namespace quivet::cli
