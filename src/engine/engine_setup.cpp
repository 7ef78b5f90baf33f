/*
 * An options record is copied onto the engine's switches, including its own copy of the record.
 */
#include "engine/engine_setup.h"

namespace quivet {

void ConfigureEngine(TQuivet& engine, const TQuivetOption& option) {
    engine.SystemFile = option.IgnoreSpecialFile;
    engine.CreateDate = option.StampNewCreate;
    engine.OldestDate = option.StampOldCreate;
    engine.UpdateDate = option.StampOldUpdate;
    engine.ZipLzh = option.StampZipLzh;
    engine.SubFile = option.IgnoreSubFile;
    engine.SubFolder = option.IgnoreSubFolder;
    engine.QuivetOption = option;
    // KoshinDt and SakuseDt are 1 for the new-time option, -1 for the old-time one and 0 for
    // neither; the new one wins when both are set.
    engine.KoshinDt = option.StampNewUpdate ? 1 : option.StampOldUpdate ? -1 : 0;
    engine.SakuseDt = option.StampNewCreate ? 1 : option.StampOldCreate ? -1 : 0;
    engine.IsStampWithoutFiles = option.StampWithoutFiles != 0;
}

} // namespace quivet
