// RunRequest: everything one run is asked to do, as a plain value that every starter of a run fills.
#pragma once

#include "engine/quivet_option.h"
#include "vocabulary/date_time.h"

#include <optional>
#include <string>
#include <vector>

namespace quivet {

// How one of an item's two times is chosen.
enum class TimeRule { Keep, Newest, Oldest, Fixed };

struct RunRequest {
    // The chosen trees, absolute, in the order they are run.
    std::vector<std::string> folders{};
    // Switches, filters and the two date rules as settings files and the window keep them.
    TQuivetOption option{};
    // Manual stamping: every item of the run gets this time instead of one from its contents.
    std::optional<TDateTime> fixedLastWrite{};
    std::optional<TDateTime> fixedCreation{};
    // A real run notes every item's old times first, so that it can be undone.
    bool journal = true;
    std::optional<std::string> journalFile{}; // instead of a new journal in the journal folder
    // Where the rows go; none: the front end's own place (standard output, the window's list).
    std::optional<std::string> outputFile{};
    // Folders opened and listed ahead of the scan; 0 chooses by file system.
    unsigned jobs = 0;
    // When another run holds one of the trees: wait for it, or end before writing anything.
    bool waitForBusyTrees = true;
};

TimeRule LastWriteRule(const RunRequest& request);
TimeRule CreationRule(const RunRequest& request);
// True when the run writes nothing (a trial, or a check of what is already right).
bool WritesNothing(const RunRequest& request);

} // namespace quivet
