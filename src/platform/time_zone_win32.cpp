// The current UTC offset from GetTimeZoneInformation: the bias with the daylight bias while daylight saving
// time is in force now, else with the standard bias.
#include "platform/time_zone.h"
#include "platform/win32_support.h"

namespace quivet {
namespace {

class Win32TimeZone final : public TimeZone {
public:
    std::int64_t CurrentOffsetSeconds() const override {
        TIME_ZONE_INFORMATION zone{};
        const DWORD state = GetTimeZoneInformation(&zone);
        if (state == TIME_ZONE_ID_INVALID) {
            return 0;
        }
        const LONG bias = zone.Bias + (state == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias);
        return -static_cast<std::int64_t>(bias) * 60;
    }
};

} // namespace

const TimeZone& SystemTimeZone() {
    static const Win32TimeZone zone;
    return zone;
}

} // namespace quivet
