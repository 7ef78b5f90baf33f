// Fuzz target for the mount table reader and the choice of mounts the folder tree shows.
#include "launch/mount_table.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so that any read past its end is caught.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const quivet::MountEntry& entry : quivet::ParseMountTable(bytes)) {
        if (entry.mountPoint.size() > size || entry.type.empty()) {
            __builtin_trap();
        }
        (void)quivet::IsUserVisibleMount(entry);
        (void)quivet::IsNetworkMount(entry);
    }
    return 0;
}
