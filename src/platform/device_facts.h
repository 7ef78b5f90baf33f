// What the file system a folder lies on is like, asked of the system once per device and mount: on a share
// each question is a round trip, and the answers hold for every folder of the same mount.
#pragma once

#include "platform/file_system.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace quivet {

struct DeviceFacts {
    TimeRange holdable; // the times the file system can store
    bool readOnly = false;
    bool onNetwork = false; // every metadata read waits for a round trip
};

// Where a folder lies: its device number, and the mount (0 where the system does not tell), since one device
// can be mounted twice with different flags (a read-only bind mount).
struct DeviceKey {
    std::uint64_t device = 0;
    std::uint64_t mount = 0;
    auto operator<=>(const DeviceKey&) const = default;
};

// The facts of every device met while a folder tree is worked on; shared by the tree's folders and safe to use
// from several threads.
class DeviceFactsCache {
public:
    // The facts of `key`, from `ask` the first time it is met; a failed question (nullopt) is asked again next
    // time and answers with the defaults now.
    DeviceFacts Get(const DeviceKey& key, const std::function<std::optional<DeviceFacts>()>& ask);

private:
    std::mutex _mutex;
    std::map<DeviceKey, DeviceFacts> _known;
};

} // namespace quivet
