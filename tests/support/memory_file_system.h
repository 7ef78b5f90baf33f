// An in-memory file system for tests: settable creation times, refused opens and writes, FAT-like 2-second times.
#pragma once

#include "platform/file_system.h"

#include <map>
#include <string>

namespace quivet::test {

class MemoryFileSystem final : public FileSystem {
public:
    struct Node {
        EntryKind kind = EntryKind::File;
        ItemTimes times;
        std::string content;
        bool system = false;
        bool refuseOpen = false;      // neither open form works
        bool refuseReadWrite = false; // opens for reading only, so writes fail
        bool refuseWrite = false;     // opens, but every write of times fails
        bool refuseList = false;      // a folder that cannot be listed
        bool hideListingTime = false; // the listing carries no last-write time
        std::int64_t size = -1;       // the listed size; -1 means the content's size
    };

    bool creationTimeSettable = true;
    bool twoSecondWrites = false; // store last-write times to 2 seconds, as FAT does
    int writes = 0;               // successful writes of times
    TimeRange holdableTimes;      // what the file system can store

    Node& AddFolder(const std::string& path, ItemTimes times = {});
    Node& AddFile(const std::string& path, ItemTimes times = {}, std::string content = {});
    Node& AddLink(const std::string& path);
    Node& At(const std::string& path);
    bool Exists(const std::string& path) const { return _nodes.count(path) != 0; }

    std::unique_ptr<FolderListing> OpenListing(const std::string& folder) override;
    std::unique_ptr<ItemHandle> Open(const std::string& path, OpenAccess access) override;
    std::unique_ptr<ByteSource> OpenBytes(const std::string& path) override;
    bool CanSetCreationTime() const override { return creationTimeSettable; }

private:
    std::map<std::string, Node> _nodes;
};

} // namespace quivet::test
