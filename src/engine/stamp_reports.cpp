// The reports of stamped items: which new and old times each kind of item shows.
#include "engine/folder_write_queue.h"
#include "engine/quivet.h"

namespace quivet {

// Behind folder writes still under way, a report waits its turn, so that the rows keep the order of the scan.
void TQuivet::Report(const TTimeStampedEventArgs& args) {
    if (!OnTimeStamped) {
        return;
    }
    if (_writes && !_writes->Idle()) {
        _writes->Then([this, args] { OnTimeStamped(*this, args); });
        return;
    }
    OnTimeStamped(*this, args);
}

TTimeStampedEventArgs TQuivet::StartReport(const std::string& path, const TStampResult& result) const {
    TTimeStampedEventArgs args;
    args.PathName = path;
    args.TimeStampOld = Local(result.OldWriteTime);
    args.CreateStampOld = Local(result.OldCreationTime);
    args.Stamped = result.Stamped;
    args.IsFolder = result.IsFolder;
    args.Failure = result.Failure;
    return args;
}

// A write that did not hold shows the times the item has now, never the old ones it no longer has.
void TQuivet::ShowTimesOnDisk(TTimeStampedEventArgs& args, const TStampResult& result) const {
    if (result.WrittenButDiffers) {
        args.TimeStamp = Local(result.NowWriteTime);
        args.CreateStamp = Local(result.NowCreationTime);
    }
}

// Where creation times cannot be written, a report shows the creation time the item really has.
TDateTime TQuivet::CreateStampAfter(const TStampResult& result, TDateTime target) const {
    return _fs.CanSetCreationTime() ? target : Local(result.OldCreationTime);
}

// The new times a report shows are the plan's, where the step stamped the item.
TTimeStampedEventArgs TQuivet::StampReport(const std::string& path, const TStampResult& result) const {
    TTimeStampedEventArgs args = StartReport(path, result);
    const StampPlan& plan = result.Plan;
    args.TimeStamp = result.Stamped && plan.lastWrite ? *plan.lastWrite : args.TimeStampOld;
    args.CreateStamp = result.Stamped && plan.creation ? CreateStampAfter(result, *plan.creation) : args.CreateStampOld;
    ShowTimesOnDisk(args, result);
    return args;
}

void TQuivet::ReportStamp(const std::string& path, const TStampResult& result) {
    if (OnTimeStamped) {
        Report(StampReport(path, result));
    }
}

} // namespace quivet
