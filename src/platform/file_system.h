// The file system as the engine and the readers see it: listings, item times and raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quivet {

// 100-nanosecond units since 1601-01-01 00:00 UTC, the engine's unit on every platform.
using FileTime = std::uint64_t;

struct ItemTimes {
    FileTime creation = 0; // 0 where the file system keeps no creation (birth) time
    FileTime lastAccess = 0;
    FileTime lastWrite = 0;
};

enum class EntryKind { File, Folder, SymbolicLink, Other };

struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::Other;
    bool hidden = false;
    bool system = false;
    std::int64_t size = 0;
    // Last-write time as the listing saw it; nullopt when the listing could not read it.
    std::optional<FileTime> lastWrite;
    // True when `lastWrite` is exactly what opening the entry for its times would read now, so a
    // caller that has not changed the entry since may use it instead of opening it again.
    bool lastWriteIsExact = false;
};

// One open folder listing. "." and ".." are never returned.
class FolderListing {
public:
    virtual ~FolderListing() = default;
    // Fills the next entry; false at the end.
    virtual bool Next(FolderEntry& entry) = 0;
};

enum class OpenAccess { ReadWrite, Read };

// An existing file or folder opened for its times. Symbolic links and other entries never open.
class ItemHandle {
public:
    virtual ~ItemHandle() = default;
    virtual bool IsFolder() const = 0;
    virtual std::optional<ItemTimes> GetTimes() = 0;
    // A null pointer leaves that time unchanged.
    virtual bool SetTimes(const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite) = 0;
};

// Raw bytes of a regular file, for the archive and photo readers. Reads never change the file.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to `count` bytes at `offset`; returns how many were read (short at the end or on error).
    virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // nullptr when the folder cannot be listed.
    virtual std::unique_ptr<FolderListing> OpenListing(const std::string& folder) = 0;
    // nullptr when the item does not exist, is a symbolic link or special file, or cannot be opened.
    virtual std::unique_ptr<ItemHandle> Open(const std::string& path, OpenAccess access) = 0;
    // nullptr unless `path` is a readable regular file.
    virtual std::unique_ptr<ByteSource> OpenBytes(const std::string& path) = 0;
    // False where creation times cannot be written (Linux file systems).
    virtual bool CanSetCreationTime() const = 0;
};

// The file system of the machine the program runs on.
FileSystem& SystemFileSystem();

} // namespace quivet
