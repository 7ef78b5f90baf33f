// The engine's records: a folder's date pair, the report of one item, and the outcome of one stamping step.
#pragma once

#include "engine/stamp_failure.h"
#include "engine/stamp_plan.h"

#include "platform/file_system.h"
#include "vocabulary/date_time.h"

#include <functional>
#include <string>

namespace quivet {

class TQuivet;

struct TFileDates {
    TDateTime dtmDateTime = 0;          // newest date found, 0 if none
    TDateTime dtmOldestDate = MaxStamp; // oldest date found, MaxStamp if none
};

// The report of one file or folder the engine has dealt with.
struct TTimeStampedEventArgs {
    std::string PathName;
    TDateTime TimeStamp = 0;
    TDateTime TimeStampOld = 0;
    TDateTime CreateStamp = 0;
    TDateTime CreateStampOld = 0;
    bool Stamped = false;
    bool Ignored = false;
    bool IsFolder = false;
    // Why the item was not stamped or its folder not read; empty when nothing went wrong.
    StampFailure Failure;
};

// Called on the engine thread, one call at a time; the record is valid only during the call.
using TTimeStampedEvent = std::function<void(TQuivet& sender, const TTimeStampedEventArgs& args)>;

struct TStampResult {
    bool Stamped = false;
    FileTime OldCreationTime = 0;
    FileTime OldAccessTime = 0;
    FileTime OldWriteTime = 0;
    bool IsFolder = false;
    // Set when a write took place but did not hold: the times the item has now.
    bool WrittenButDiffers = false;
    FileTime NowCreationTime = 0;
    FileTime NowWriteTime = 0;
    StampFailure Failure; // why it is not stamped, empty when stamped or left as it was
    StampPlan Plan;       // what the step set out to write
};

} // namespace quivet
