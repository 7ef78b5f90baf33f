// What a listing tells of an entry's times.
#include "platform/file_system.h"

namespace quivet {

std::optional<ItemTimes> ListedTimes(const FolderEntry& entry) {
    if (!entry.lastWriteIsExact || !entry.lastWrite) {
        return std::nullopt;
    }
    return ItemTimes{entry.creation, entry.lastAccess, *entry.lastWrite};
}

} // namespace quivet
