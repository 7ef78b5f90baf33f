// The elapsed time of a run as the status bar shows it: while it runs, and with the row count at its end.
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

namespace quivet {

// "hh:mm:ss" of the elapsed milliseconds.
QString RunningTimeText(std::int64_t elapsedMs);
// `message` followed by "（N 個、hh:mm:ss.mmm 秒）"; N with the locale's thousands separator.
QString FinishedRunText(const QString& message, std::int64_t rows, std::int64_t elapsedMs,
                        const QLocale& locale = QLocale());

} // namespace quivet
