// The results row of one engine report: its path, its four date texts and its result mark.
#pragma once

#include "engine/quivet_records.h"
#include "export/result_export.h"

namespace quivet {

ResultRow RowFromReport(const TTimeStampedEventArgs& report);

} // namespace quivet
