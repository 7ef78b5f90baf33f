// Filling a new engine from an options record, the way every starter of a run does it.
#pragma once

#include "engine/quivet.h"

namespace quivet {

// The engine's modes and switches from `option` (its copy of the record included); `PathName`, the
// events and any fixed times of manual stamping stay for the caller.
void ConfigureEngine(TQuivet& engine, const TQuivetOption& option);

} // namespace quivet
