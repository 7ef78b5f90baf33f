// Exact times by way of the engine's 100 ns file times, for file systems that keep no finer unit.
#include "platform/file_system.h"

namespace quivet {
namespace {

constexpr std::int64_t kUnitsPerSecond = 10000000;
// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = 11644473600LL;

} // namespace

ExactTime ExactFromFileTime(FileTime time) {
    ExactTime exact;
    // Example: 116444736000000015 units gives 11644473601 seconds since 1601, hence 1 after the
    // epoch shift, and 15 leftover units, i.e. 1500 nanoseconds.
    exact.seconds = static_cast<std::int64_t>(time / kUnitsPerSecond) - kUnixEpochSeconds;
    exact.nanoseconds = static_cast<std::uint32_t>(time % kUnitsPerSecond) * 100;
    return exact;
}

FileTime FileTimeFromExact(const ExactTime& time) {
    const std::int64_t seconds = time.seconds + kUnixEpochSeconds;
    // Times before 1601 become 0; times beyond the last whole second a FileTime can hold become
    // its maximum, so the multiply below never wraps.
    if (seconds < 0 || seconds > static_cast<std::int64_t>(~FileTime{0} / kUnitsPerSecond) - 1) {
        return seconds < 0 ? 0 : ~FileTime{0};
    }
    // Nanoseconds are reduced below one second first so they cannot carry into the next second;
    // 123456789 ns adds 1234567 units.
    return static_cast<FileTime>(seconds) * kUnitsPerSecond + time.nanoseconds % 1000000000 / 100;
}

ItemTimes ItemTimesFromExact(const ExactTimes& times) {
    ItemTimes converted;
    // A missing creation time becomes 0, and GetExactTimes below turns 0 back into none.
    converted.creation = times.creation ? FileTimeFromExact(*times.creation) : 0;
    converted.lastAccess = FileTimeFromExact(times.lastAccess);
    converted.lastWrite = FileTimeFromExact(times.lastWrite);
    return converted;
}

std::optional<ExactTimes> ItemHandle::GetExactTimes() {
    const std::optional<ItemTimes> times = GetTimes();
    if (!times) {
        return std::nullopt;
    }
    ExactTimes exact;
    if (times->creation != 0) {
        exact.creation = ExactFromFileTime(times->creation);
    }
    exact.lastAccess = ExactFromFileTime(times->lastAccess);
    exact.lastWrite = ExactFromFileTime(times->lastWrite);
    return exact;
}

IoResult ItemHandle::SetExactTimes(const ExactTime* creation, const ExactTime* lastAccess, const ExactTime* lastWrite) {
    FileTime c = 0;
    FileTime a = 0;
    FileTime w = 0;
    // Each given time is converted into its own local slot so the pointer handed to SetTimes stays
    // valid; a null time stays null and leaves that time unchanged.
    const auto convert = [](const ExactTime* exact, FileTime& slot) -> const FileTime* {
        if (!exact) {
            return nullptr;
        }
        slot = FileTimeFromExact(*exact);
        return &slot;
    };
    return SetTimes(convert(creation, c), convert(lastAccess, a), convert(lastWrite, w));
}

} // namespace quivet
