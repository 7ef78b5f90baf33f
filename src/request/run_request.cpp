/*
 * Derives, from the request's fixed times and option switches, how each of an item's two times is
 * chosen and whether the run writes.
 */
#include "request/run_request.h"

namespace quivet {
namespace {

TimeRule RuleOf(bool fixed, bool newest, bool oldest) {
    if (fixed) {
        return TimeRule::Fixed;
    }
    // A fixed time wins over both switches, and Newest wins over Oldest, so RuleOf(false, true,
    // true) gives Newest.
    return newest ? TimeRule::Newest : oldest ? TimeRule::Oldest : TimeRule::Keep;
}

} // namespace

TimeRule LastWriteRule(const RunRequest& request) {
    return RuleOf(request.fixedLastWrite.has_value(), request.option.StampNewUpdate, request.option.StampOldUpdate);
}

TimeRule CreationRule(const RunRequest& request) {
    return RuleOf(request.fixedCreation.has_value(), request.option.StampNewCreate, request.option.StampOldCreate);
}

bool WritesNothing(const RunRequest& request) {
    return request.option.SimulationMode != 0;
}

} // namespace quivet
