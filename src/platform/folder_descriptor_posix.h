// One open folder descriptor, shared by a folder handle, the items opened through it and its listings.
#pragma once

#include "platform/device_facts.h"

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <optional>

namespace quivet {

class FolderDescriptor {
public:
    // `facts` is shared by every folder opened from this one, so that a tree asks once per mount.
    FolderDescriptor(int fd, std::shared_ptr<DeviceFactsCache> facts);
    ~FolderDescriptor();
    FolderDescriptor(const FolderDescriptor&) = delete;
    FolderDescriptor& operator=(const FolderDescriptor&) = delete;

    int Fd() const { return _fd; }
    const std::shared_ptr<DeviceFactsCache>& FactsCache() const { return _facts; }

    // The facts of the file system the folder lies on.
    DeviceFacts Facts();
    // Notes where the folder lies and who owns it from a stat of the folder itself (asked for STATX_MNT_ID and
    // STATX_UID) made anyway, so that Facts and Owner need none.
    void NoteDevice(const struct statx& st);
    // Asks the folder itself where it lies and who owns it; false when it cannot be asked.
    bool LearnDevice();
    // The folder's owner as last noted; nullopt before any stat of the folder.
    std::optional<std::uint32_t> Owner() const;

    // The descriptor's own reading position, for one listing at a time: true when the caller may list through
    // it (rewound when it was listed through before); false while another listing holds it.
    bool TakePosition();
    void ReleasePosition();

private:
    int _fd;
    std::shared_ptr<DeviceFactsCache> _facts;
    // Learnt once, possibly on two threads at once with the same values.
    std::atomic<bool> _keyKnown{false};
    std::atomic<std::uint64_t> _device{0};
    std::atomic<std::uint64_t> _mount{0};
    std::atomic<std::uint32_t> _owner{0};
    std::atomic<bool> _positionTaken{false};
    std::atomic<bool> _positionMoved{false};
};

} // namespace quivet
