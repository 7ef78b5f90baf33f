// The offset of local time from UTC in force now, read at every conversion.
#pragma once

#include <cstdint>

namespace quivet {

class TimeZone {
public:
    virtual ~TimeZone() = default;
    // Local time minus UTC, in seconds, daylight saving included when it is in force now.
    virtual std::int64_t CurrentOffsetSeconds() const = 0;
};

class FixedTimeZone final : public TimeZone {
public:
    explicit FixedTimeZone(std::int64_t offsetSeconds) : _offset(offsetSeconds) {}
    std::int64_t CurrentOffsetSeconds() const override { return _offset; }

private:
    std::int64_t _offset;
};

const TimeZone& SystemTimeZone();

} // namespace quivet
