#include "platform/device_facts.h"

namespace quivet {

DeviceFacts DeviceFactsCache::Get(const DeviceKey& key, const std::function<std::optional<DeviceFacts>()>& ask) {
    {
        std::lock_guard lock(_mutex);
        if (const auto found = _known.find(key); found != _known.end()) {
            return found->second;
        }
    }
    // Asked outside the lock: two threads meeting a new device at once both ask, and agree.
    const std::optional<DeviceFacts> facts = ask();
    if (!facts) {
        return {};
    }
    std::lock_guard lock(_mutex);
    return _known.emplace(key, *facts).first->second;
}

} // namespace quivet
