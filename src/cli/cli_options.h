// The command line of quivet-cli, parsed into the options of one run.
#pragma once

#include "engine/quivet_option.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quivet::cli {

// A command line that cannot be run; exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class DateRule { Keep, Newest, Oldest };

struct CliOptions {
    bool help = false;
    bool version = false;
    bool inspect = false; // print the dates files carry instead of running
    std::optional<std::string> settingsFile;
    std::optional<std::string> foldersFile;
    std::optional<std::string> writeSettingsFile;
    std::optional<std::string> outputFile;
    std::optional<std::string> journalFile; // the real run's undo journal instead of the default one
    bool noJournal = false;                 // a real run that cannot be undone
    std::optional<std::string> undoJournal; // undo the run of this journal instead of running
    std::optional<bool> progress;           // unset: on when standard error is a terminal
    std::vector<std::string> paths;

    // Options given on the command line; unset ones come from a settings file or the defaults.
    std::optional<DateRule> lastWrite;
    std::optional<DateRule> creation;
    std::optional<bool> trial;
    bool noWait = false;
    unsigned jobs = 0; // 0: chosen by the file system
    std::optional<bool> includeSpecial;
    std::optional<bool> noDescend;
    std::optional<bool> noSubfolders;
    std::optional<bool> toRoot;
    std::optional<bool> withoutFiles;
    std::optional<TDateTime> emptyFolders;
    std::optional<std::int32_t> maxSize;
    std::vector<std::string> excludes;
    std::optional<bool> nameDates;
    std::optional<std::int32_t> exifSeconds;
    std::optional<bool> mediaDates;
    std::optional<bool> archives;
    std::optional<std::int32_t> ignoreFutureDays;
};

// Throws UsageError for unknown options, bad values and invalid patterns.
CliOptions ParseCliOptions(const std::vector<std::string>& args);

// The options record for the run: `base` (defaults or a settings file) with the command line laid over it.
TQuivetOption ApplyCliOptions(const CliOptions& cli, TQuivetOption base);

std::string UsageText();

} // namespace quivet::cli
