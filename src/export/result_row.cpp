/*
 * Builds a results row from an engine report: the four timestamps become date texts in a fixed
 * order, and Ignored outranks Stamped when the mark is chosen.
 */
#include "export/result_row.h"

namespace quivet {

ResultRow RowFromReport(const TTimeStampedEventArgs& report) {
    ResultRow row;
    row.path = report.PathName;
    row.dates = {FormatDateTimeText(report.TimeStamp), FormatDateTimeText(report.TimeStampOld),
                 FormatDateTimeText(report.CreateStamp), FormatDateTimeText(report.CreateStampOld)};
    row.mark = report.Ignored ? ResultMark::Ignored : report.Stamped ? ResultMark::Stamped : ResultMark::NotStamped;
    return row;
}

} // namespace quivet
