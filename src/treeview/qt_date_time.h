// Local dates of the engine (days since 1899-12-30) and Qt's date-times, to the millisecond.
#pragma once

#include "vocabulary/date_time.h"

#include <QDateTime>

namespace quivet {

QDateTime ToQDateTime(TDateTime t);
// 0 for an invalid date-time.
TDateTime FromQDateTime(const QDateTime& value);

} // namespace quivet
