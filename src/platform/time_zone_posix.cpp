// The current UTC offset from the C library's idea of local time.
#include "platform/time_zone.h"

#include <ctime>

namespace quivet {
namespace {

class PosixTimeZone final : public TimeZone {
public:
    std::int64_t CurrentOffsetSeconds() const override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (!localtime_r(&now, &local)) {
            return 0;
        }
        return local.tm_gmtoff;
    }
};

} // namespace

const TimeZone& SystemTimeZone() {
    static const PosixTimeZone zone;
    return zone;
}

} // namespace quivet
