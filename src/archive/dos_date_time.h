// The DOS date-time value of ZIP and LZH headers (date in the high word, time in the low word) and TDateTime.
#pragma once

#include "vocabulary/date_time.h"

#include <cstdint>
#include <stdexcept>

namespace quivet {

// A value that names no real date or time.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EConvertError when a field is out of range (month 0, day 0 or past the month's end, hour above 23,
// minute above 59, or a seconds field of 30 or 31).
TDateTime DosDateTimeToDateTime(std::uint32_t value);

// Odd seconds are halved downwards; years outside 1980-2107 are not rejected, the date word wraps to 16 bits.
std::uint32_t DateTimeToDosDateTime(TDateTime t);

} // namespace quivet
