// quivet-cli --undo: gives the items of a run's journal their old times back.
#pragma once

#include "request/option_table.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace quivet::cli {

// Exit status 0 when every item was restored (or would be, in a trial), 1 when some were kept or failed,
// 2 when the journal cannot be read, 3 when the results cannot be written. The rows are written as `format`
// asks.
int RunUndo(const std::string& journalFile, bool trial, const std::optional<std::string>& outputFile,
            ResultsFormat format, std::ostream& out, std::ostream& err);

} // namespace quivet::cli
