#include "engine/stamp_plan.h"

namespace quivet {
namespace {

bool IsContentMode(int mode) {
    return mode == 1 || mode == -1;
}

TDateTime ByMode(int mode, TDateTime newest, TDateTime oldest) {
    return mode == 1 ? newest : oldest;
}

// Only the creation time follows the contents; the last-write time stays.
StampPlan CreationOnly(int creation, TDateTime newest, TDateTime oldest) {
    StampPlan plan;
    plan.creation = ByMode(creation, newest, oldest);
    plan.raisesAccess = true;
    plan.check = StampPlan::Check::Creation;
    return plan;
}

// A fixed last-write time; the creation time as its mode says (a file keeps a creation time from contents).
StampPlan FixedLastWrite(const StampModes& modes, bool isFile, TDateTime newest, TDateTime oldest) {
    StampPlan plan;
    plan.lastWrite = modes.fixedLastWrite;
    plan.check = StampPlan::Check::LastWrite;
    if (modes.creation == 2) {
        plan.creation = modes.fixedCreation;
    } else if (IsContentMode(modes.creation) && !isFile) {
        plan.creation = ByMode(modes.creation, newest, oldest);
    } else if (modes.creation != 0 && !IsContentMode(modes.creation)) {
        plan.writesNothing = true;
    }
    return plan;
}

// A fixed creation time; the last-write time as its mode says (a file keeps a last-write time from contents).
StampPlan FixedCreation(const StampModes& modes, bool isFile, TDateTime newest, TDateTime oldest) {
    StampPlan plan;
    plan.creation = modes.fixedCreation;
    plan.check = StampPlan::Check::Creation;
    if (IsContentMode(modes.lastWrite) && !isFile) {
        plan.lastWrite = ByMode(modes.lastWrite, newest, oldest);
    } else if (modes.lastWrite != 0 && !IsContentMode(modes.lastWrite)) {
        plan.writesNothing = true;
    }
    return plan;
}

// The last-write time from the contents, the creation time by the record's switches.
StampPlan FromContents(const StampModes& modes, TDateTime newest, TDateTime oldest) {
    StampPlan plan;
    plan.lastWrite = modes.oldestUpdate ? oldest : newest;
    if (modes.newestCreate || modes.oldestCreate) {
        plan.creation = modes.oldestCreate ? oldest : newest;
        plan.raisesAccess = true;
    }
    plan.check = modes.lastWrite == 0 ? StampPlan::Check::None : StampPlan::Check::LastWrite;
    return plan;
}

} // namespace

StampPlan PlanStamp(const StampModes& modes, bool isFile, TDateTime newest, TDateTime oldest) {
    if (modes.lastWrite == 0 && modes.creation == 0) {
        return {};
    }
    if (modes.lastWrite == 0 && IsContentMode(modes.creation)) {
        return CreationOnly(modes.creation, newest, oldest);
    }
    if (modes.lastWrite == 2) {
        return FixedLastWrite(modes, isFile, newest, oldest);
    }
    if (modes.creation == 2) {
        return FixedCreation(modes, isFile, newest, oldest);
    }
    return FromContents(modes, newest, oldest);
}

} // namespace quivet
