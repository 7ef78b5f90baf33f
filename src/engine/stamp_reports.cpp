// The reports of stamped items: which new and old times each kind of item shows.
#include "engine/quivet.h"

namespace quivet {
namespace {

TTimeStampedEventArgs StartReport(const std::string& path, const TStampResult& result, TDateTime oldWrite,
                                  TDateTime oldCreation) {
    TTimeStampedEventArgs args;
    args.PathName = path;
    args.TimeStampOld = oldWrite;
    args.CreateStampOld = oldCreation;
    args.Stamped = result.Stamped;
    return args;
}

} // namespace

void TQuivet::Report(const TTimeStampedEventArgs& args) {
    if (OnTimeStamped) {
        OnTimeStamped(*this, args);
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
    const TDateTime oldWrite = Local(result.OldWriteTime);
    const TDateTime oldCreation = Local(result.OldCreationTime);
    TTimeStampedEventArgs args = StartReport(path, result, oldWrite, oldCreation);
    args.TimeStamp = !result.Stamped || KoshinDt == 0 ? oldWrite : UpdateDate ? oldest : newest;
    args.CreateStamp =
        !CreateDate && !OldestDate ? oldCreation : CreateStampAfter(result, OldestDate ? oldest : newest);
    Report(args);
}

void TQuivet::ReportFixedStamp(const std::string& path, const TStampResult& result) {
    if (!OnTimeStamped) {
        return;
    }
    const TDateTime oldWrite = Local(result.OldWriteTime);
    const TDateTime oldCreation = Local(result.OldCreationTime);
    TTimeStampedEventArgs args = StartReport(path, result, oldWrite, oldCreation);
    args.TimeStamp = result.Stamped && KoshinDt == 2 ? StampUpdateTime : oldWrite;
    args.CreateStamp = result.Stamped && SakuseDt == 2 ? CreateStampAfter(result, StampCreateTime) : oldCreation;
    Report(args);
}

void TQuivet::ReportFolderStamp(const std::string& path, const TStampResult& result, TDateTime newest,
                                TDateTime oldest) {
    if (!OnTimeStamped) {
        return;
    }
    const TDateTime oldWrite = Local(result.OldWriteTime);
    const TDateTime oldCreation = Local(result.OldCreationTime);
    TTimeStampedEventArgs args = StartReport(path, result, oldWrite, oldCreation);
    args.TimeStamp = !result.Stamped || KoshinDt == 0 ? oldWrite
                     : KoshinDt == 2                  ? StampUpdateTime
                     : UpdateDate                     ? oldest
                                                      : newest;
    if (!result.Stamped || (SakuseDt != 2 && !CreateDate && !OldestDate)) {
        args.CreateStamp = oldCreation;
    } else {
        args.CreateStamp = CreateStampAfter(result, SakuseDt == 2 ? StampCreateTime : OldestDate ? oldest : newest);
    }
    Report(args);
}

} // namespace quivet
