// The row an engine report becomes: its icon by row kind and its result mark.
#pragma once

#include "run/results_model.h"
#include "run/row_queue.h"

namespace quivet {

class FileIconCache;

// ZIP and LZH names get their archive pair, an existing ignored file the ignore icon, another existing file
// the pair of its extension (or the generic one), anything else the folder pair; the not-stamped variant
// follows each stamped image.
ResultRecord RecordFromReport(QueuedReport&& report, FileIconCache& fileIcons);

} // namespace quivet
