/*
 * Builds test dates from calendar fields and renders both dates of a TExifDates as text, printing
 * a zero date as "0" so that empty results compare readably.
 */
#include "exif_test_support.h"

namespace quivet::test {

TDateTime Date(int year, int month, int day, int hour, int minute, int second) {
    return EncodeDateTime({year, month, day, hour, minute, second, 0}).value();
}

std::string Show(const TExifDates& dates) {
    const auto text = [](TDateTime t) { return t == 0 ? std::string("0") : FormatDateTimeText(t); };
    return text(dates.CaptureDate) + " | " + text(dates.ImageDate);
}

} // namespace quivet::test
