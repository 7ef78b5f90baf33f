// The reports of stamped items: which new and old times each kind of item shows.
#include "engine/quivet.h"

namespace quivet {

void TQuivet::Report(const TTimeStampedEventArgs& args) {
    if (OnTimeStamped) {
        OnTimeStamped(*this, args);
    }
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

void TQuivet::ReportContentStamp(const std::string& path, const TStampResult& result, TDateTime newest,
                                 TDateTime oldest) {
    if (!OnTimeStamped) {
        return;
    }
    TTimeStampedEventArgs args = StartReport(path, result);
    args.TimeStamp = !result.Stamped || KoshinDt == 0 ? args.TimeStampOld
                     : QuivetOption.StampOldUpdate    ? oldest
                                                      : newest;
    args.CreateStamp = !QuivetOption.StampNewCreate && !QuivetOption.StampOldCreate
                           ? args.CreateStampOld
                           : CreateStampAfter(result, QuivetOption.StampOldCreate ? oldest : newest);
    ShowTimesOnDisk(args, result);
    Report(args);
}

void TQuivet::ReportFixedStamp(const std::string& path, const TStampResult& result) {
    if (!OnTimeStamped) {
        return;
    }
    TTimeStampedEventArgs args = StartReport(path, result);
    args.TimeStamp = result.Stamped && KoshinDt == 2 ? StampUpdateTime : args.TimeStampOld;
    args.CreateStamp =
        result.Stamped && SakuseDt == 2 ? CreateStampAfter(result, StampCreateTime) : args.CreateStampOld;
    ShowTimesOnDisk(args, result);
    Report(args);
}

void TQuivet::ReportFolderStamp(const std::string& path, const TStampResult& result, TDateTime newest,
                                TDateTime oldest) {
    if (!OnTimeStamped) {
        return;
    }
    TTimeStampedEventArgs args = StartReport(path, result);
    args.TimeStamp = !result.Stamped || KoshinDt == 0 ? args.TimeStampOld
                     : KoshinDt == 2                  ? StampUpdateTime
                     : QuivetOption.StampOldUpdate    ? oldest
                                                      : newest;
    if (!result.Stamped || (SakuseDt != 2 && !QuivetOption.StampNewCreate && !QuivetOption.StampOldCreate)) {
        args.CreateStamp = args.CreateStampOld;
    } else {
        args.CreateStamp = CreateStampAfter(result, SakuseDt == 2                 ? StampCreateTime
                                                    : QuivetOption.StampOldCreate ? oldest
                                                                                  : newest);
    }
    ShowTimesOnDisk(args, result);
    Report(args);
}

} // namespace quivet
