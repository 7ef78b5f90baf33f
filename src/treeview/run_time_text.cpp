/*
 * Turns elapsed milliseconds into the status-bar time texts. RunningTimeText splits the
 * milliseconds into hours, minutes and seconds, and FinishedRunText adds the leftover milliseconds
 * and a grouped row count to a message.
 */
#include "treeview/run_time_text.h"

#include <QCoreApplication>

namespace quivet {
namespace {

QString TwoDigits(std::int64_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString RunningTimeText(std::int64_t elapsedMs) {
    // Hours are not wrapped, and the width of 2 is only a minimum, so 100 hours or more take three
    // digits. For example, 3723456 ms gives 3723456/3600000 = 1, 3723456/60000 % 60 = 2 and
    // 3723456/1000 % 60 = 3, which is "01:02:03".
    return TwoDigits(elapsedMs / 3600000) + QLatin1Char(':') + TwoDigits(elapsedMs / 60000 % 60) + QLatin1Char(':') +
           TwoDigits(elapsedMs / 1000 % 60);
}

QString FinishedRunText(const QString& message, std::int64_t rows, std::int64_t elapsedMs, const QLocale& locale) {
    // The C locale leaves its group separator out by default; the count is always written grouped.
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // The same 3723456 ms leaves 3723456 % 1000 = 456, which makes "01:02:03.456".
    const QString seconds = RunningTimeText(elapsedMs) + QLatin1Char('.') +
                            QStringLiteral("%1").arg(elapsedMs % 1000, 3, 10, QLatin1Char('0'));
    return QCoreApplication::translate("quivet::TVSTUtils", "%1（%2 個、%3 秒）")
        .arg(message, grouped.toString(static_cast<qlonglong>(rows)), seconds);
}

} // namespace quivet
