/*
 * Keeps every node in one map keyed by its full path, and answers listings, item opens and byte
 * opens from it. A listing is a snapshot made by scanning all nodes for those whose parent is the
 * asked folder. Item handles hold references into the map, so SetTimes changes the stored node and
 * counts each success in `writes`. Per-node flags make opens, listings and writes fail, and
 * file-system-wide switches decide whether creation times stick and whether last-write times are
 * cut to 2 seconds.
 */
#include "memory_file_system.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace quivet::test {
namespace {

// "/a/b" gives "/a", and "/a" gives "/" because its only slash is at 0; a path with no slash gives
// itself.
std::string ParentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// "/a/b" gives "b"; with no slash, npos + 1 wraps to 0 and the whole path comes back.
std::string NameOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// Hands out the entries fixed at opening, in order, then returns false on every later call.
class MemoryListing final : public FolderListing {
public:
    explicit MemoryListing(std::vector<FolderEntry> entries) : _entries(std::move(entries)) {}
    bool Next(FolderEntry& entry) override {
        if (_next >= _entries.size()) {
            return false;
        }
        entry = _entries[_next++];
        return true;
    }

private:
    std::vector<FolderEntry> _entries;
    std::size_t _next = 0;
};

// Holds references to the file system and its node, so it must not outlive them; std::map keeps
// node references valid when other paths are added.
class MemoryItem final : public ItemHandle {
public:
    MemoryItem(MemoryFileSystem& fs, MemoryFileSystem::Node& node, bool writable)
        : _fs(fs), _node(node), _writable(writable) {}
    bool IsFolder() const override { return _node.kind == EntryKind::Folder; }
    std::optional<ItemTimes> GetTimes() override { return _node.times; }
    IoResult CheckWritable() override {
        // Writable only when opened for read-write and the node does not refuse writes.
        return _writable && !_node.refuseWrite ? IoResult{} : IoResult::Failed("Permission denied");
    }
    TimeRange HoldableTimes() override { return _fs.holdableTimes; }
    IoResult SetTimes(const FileTime* creation, const FileTime* access, const FileTime* lastWrite) override {
        if (!_writable || _node.refuseWrite) {
            return IoResult::Failed("Permission denied");
        }
        // When creation times are not settable, a given creation time is dropped, yet the call
        // still succeeds and counts as a write.
        if (creation && _fs.creationTimeSettable) {
            _node.times.creation = *creation;
        }
        if (access) {
            _node.times.lastAccess = *access;
        }
        if (lastWrite) {
            // Times are in 100-ns ticks, so 20000000 is 2 seconds; 35000000 is stored as 20000000,
            // always rounding down.
            _node.times.lastWrite = _fs.twoSecondWrites ? *lastWrite - *lastWrite % 20000000 : *lastWrite;
        }
        // Counted even when all three times were null.
        ++_fs.writes;
        return {};
    }

private:
    MemoryFileSystem& _fs;
    MemoryFileSystem::Node& _node;
    bool _writable;
};

class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(std::string content) : _content(std::move(content)) {}
    std::uint64_t Size() const override { return _content.size(); }
    // Reads are cut at the end: with 10 bytes, offset 8 and count 5 give 2 bytes.
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
        if (offset >= _content.size()) {
            return 0;
        }
        const std::size_t n = std::min<std::size_t>(count, _content.size() - offset);
        std::memcpy(buffer, _content.data() + offset, n);
        return n;
    }

private:
    std::string _content;
};

} // namespace

// Creates the node or reuses an existing one, keeping its flags and content; parent folders are
// not made, so a listing only finds it if the parent path is exactly present.
MemoryFileSystem::Node& MemoryFileSystem::AddFolder(const std::string& path, ItemTimes times) {
    Node& node = _nodes[path];
    node.kind = EntryKind::Folder;
    node.times = times;
    return node;
}

MemoryFileSystem::Node& MemoryFileSystem::AddFile(const std::string& path, ItemTimes times, std::string content) {
    Node& node = _nodes[path];
    node.kind = EntryKind::File;
    node.times = times;
    node.content = std::move(content);
    return node;
}

// A link gets default times; Open and OpenBytes refuse it, but listings include it.
MemoryFileSystem::Node& MemoryFileSystem::AddLink(const std::string& path) {
    Node& node = _nodes[path];
    node.kind = EntryKind::SymbolicLink;
    return node;
}

// Unknown paths throw rather than creating a node, unlike the Add methods.
MemoryFileSystem::Node& MemoryFileSystem::At(const std::string& path) {
    auto it = _nodes.find(path);
    if (it == _nodes.end()) {
        throw std::out_of_range("no such test item: " + path);
    }
    return it->second;
}

std::unique_ptr<FolderListing> MemoryFileSystem::OpenListing(const std::string& folder) {
    auto it = _nodes.find(folder);
    if (it == _nodes.end() || it->second.kind != EntryKind::Folder || it->second.refuseList) {
        return nullptr;
    }
    std::vector<FolderEntry> entries;
    for (const auto& [path, node] : _nodes) {
        // Without the equality check, ParentOf("/") is "/" and the root would list itself as its
        // own child.
        if (path == folder || ParentOf(path) != folder) {
            continue;
        }
        FolderEntry entry;
        entry.name = NameOf(path);
        entry.kind = node.kind;
        // A leading dot alone marks an entry as hidden.
        entry.hidden = !entry.name.empty() && entry.name[0] == '.';
        entry.system = node.system;
        // A set size overrides the content's length, so large files can be listed without storing
        // their bytes.
        entry.size = node.size >= 0 ? node.size : static_cast<std::int64_t>(node.content.size());
        // Hidden times stay at FolderEntry's defaults, and an unopenable node's last-write time is
        // marked inexact.
        if (!node.hideListingTime) {
            entry.lastWrite = node.times.lastWrite;
            entry.lastWriteIsExact = !node.refuseOpen;
            entry.creation = node.times.creation;
            entry.lastAccess = node.times.lastAccess;
        }
        entries.push_back(std::move(entry));
    }
    return std::make_unique<MemoryListing>(std::move(entries));
}

std::unique_ptr<ItemHandle> MemoryFileSystem::Open(const std::string& path, OpenAccess access) {
    auto it = _nodes.find(path);
    if (it == _nodes.end() || it->second.refuseOpen ||
        (it->second.kind != EntryKind::File && it->second.kind != EntryKind::Folder)) {
        return nullptr;
    }
    // Refusing read-write still lets read-only opens through.
    if (access == OpenAccess::ReadWrite && it->second.refuseReadWrite) {
        return nullptr;
    }
    return std::make_unique<MemoryItem>(*this, it->second, access == OpenAccess::ReadWrite);
}

std::unique_ptr<ByteSource> MemoryFileSystem::OpenBytes(const std::string& path) {
    auto it = _nodes.find(path);
    if (it == _nodes.end() || it->second.refuseOpen || it->second.kind != EntryKind::File) {
        return nullptr;
    }
    // The content is copied at opening, so later changes to the node do not show in this source.
    return std::make_unique<MemoryBytes>(it->second.content);
}

} // namespace quivet::test
