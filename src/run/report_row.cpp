/*
 * Builds a results-list row from one queued engine report. The icon is chosen by the name's
 * archive suffix and whether the report is a file; the mark comes from the Stamped and Ignored
 * flags. The path text is moved out of the report, which is why the report is taken as an rvalue.
 */
#include "run/report_row.h"

#include "archive/zip_thread.h"
#include "run/file_icon_cache.h"
#include "settings/text_rules.h"
#include "widgets/image_list.h"
#include "widgets/qt_text.h"

namespace quivet {

ResultRecord RecordFromReport(QueuedReport&& report, FileIconCache& fileIcons) {
    TTimeStampedEventArgs& args = report.args;
    ResultRecord row;
    row.dates = {args.TimeStamp, args.TimeStampOld, args.CreateStamp, args.CreateStampOld};
    row.folderIndex = report.folderIndex;
    // The not-stamped image sits right after each stamped one, so adding 1 selects it.
    const int variant = args.Stamped ? 0 : 1;
    // A file with an archive name gets no extension icon; it keeps whichever image the suffix
    // checks chose.
    const bool archive = IsArchiveName(args.PathName);
    if (EndsWithIgnoringCase(args.PathName, ".zip")) {
        row.image = imgZip + variant;
    } else if (EndsWithIgnoringCase(args.PathName, ".lzh")) {
        row.image = imgLzh + variant;
    } else {
        row.image = imgFolder + variant;
    }
    if (report.isFile) {
        if (args.Ignored) {
            // Ignored files get the single ignore image, with no not-stamped variant added.
            row.image = imgSpecialFiles;
        } else if (!archive) {
            const int pair = fileIcons.PairFor(QStr(args.PathName));
            row.image = (pair >= 0 ? pair : imgFile) + variant;
        }
    }
    row.mark = report.isFile && args.Ignored ? ResultMark::Ignored
               : args.Stamped                ? ResultMark::Stamped
                                             : ResultMark::NotStamped;
    // Moved last, because every check above still reads PathName.
    row.path = std::move(args.PathName);
    return row;
}

} // namespace quivet
