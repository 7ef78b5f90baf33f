/*
 * Converts between the packed DOS date-time and TDateTime. Unpacking splits the bit fields and
 * validates them through EncodeDateTime; packing decodes the date and shifts the fields back.
 */
#include "archive/dos_date_time.h"

#include <cmath>
#include <cstdio>

namespace quivet {

TDateTime DosDateTimeToDateTime(std::uint32_t value) {
    const std::uint32_t date = value >> 16;
    const std::uint32_t time = value & 0xFFFF;
    DateTimeFields f;
    // Seven year bits counted from 1980: date bits 0101101 0011 01110 give 2025-03-14.
    f.year = static_cast<int>((date >> 9) & 0x7F) + 1980;
    f.month = static_cast<int>((date >> 5) & 0x0F);
    f.day = static_cast<int>(date & 0x1F);
    f.hour = static_cast<int>((time >> 11) & 0x1F);
    f.minute = static_cast<int>((time >> 5) & 0x3F);
    // Seconds are stored in two-second units, so fields 0 to 29 become 0 to 58.
    f.second = static_cast<int>(time & 0x1F) * 2;
    f.millisecond = 0;
    if (const auto t = EncodeDateTime(f)) {
        return *t;
    }
    char text[64];
    // The message shows the whole raw value in hex.
    std::snprintf(text, sizeof text, "invalid DOS date-time 0x%08X", static_cast<unsigned>(value));
    throw EConvertError(text);
}

std::uint32_t DateTimeToDosDateTime(TDateTime t) {
    // Beyond the calendar's years the millisecond form would overflow; such a date has no DOS form at all.
    if (!std::isfinite(t) || std::fabs(t) > 3.0e6) {
        // Non-finite or far-out values give 0.
        return 0;
    }
    const DateTimeFields f = DecodeDateTime(t);
    // E.g. 2025-03-14 gives 45*512 + 3*32 + 14 = 23150.
    const auto date = static_cast<std::uint32_t>((f.year - 1980) * 512 + f.month * 32 + f.day) & 0xFFFF;
    // E.g. 13:45:31 gives 13*2048 + 45*32 + 15 = 28079.
    const auto time = static_cast<std::uint32_t>(f.hour * 2048 + f.minute * 32 + f.second / 2);
    return (date << 16) | time;
}

} // namespace quivet
