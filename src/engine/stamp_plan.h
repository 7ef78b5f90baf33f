// The stamping plan of one item: which of its times get which date and which time is read back afterwards,
// decided once from the run's modes; the write, the read-back and the item's report all follow it.
#pragma once

#include "vocabulary/date_time.h"

#include <optional>

namespace quivet {

// The run's date modes as the engine holds them.
struct StampModes {
    int lastWrite = 0; // 0 keep, 1 newest, -1 oldest, 2 the fixed time
    int creation = 0;
    bool oldestUpdate = false; // the switches of the options record, which the general case follows
    bool newestCreate = false;
    bool oldestCreate = false;
    TDateTime fixedLastWrite = 0;
    TDateTime fixedCreation = 0;
};

struct StampPlan {
    enum class Check { None, LastWrite, Creation };

    std::optional<TDateTime> lastWrite; // local times; none: that time is kept
    std::optional<TDateTime> creation;
    // The access time is raised to the newest date with the creation time when it is older.
    bool raisesAccess = false;
    // The modes name nothing to write for this kind of item: it counts as not stamped.
    bool writesNothing = false;
    // The time read back after the write to see that it held.
    Check check = Check::None;
};

StampPlan PlanStamp(const StampModes& modes, bool isFile, TDateTime newest, TDateTime oldest);

} // namespace quivet
