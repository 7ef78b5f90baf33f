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

// A time to the unit the file system keeps it: seconds since 1970-01-01 00:00 UTC (negative before) and
// nanoseconds. Linux keeps nanoseconds; Windows keeps 100 ns units, which this holds exactly too.
struct ExactTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0; // 0 to 999 999 999
    bool operator==(const ExactTime&) const = default;
};

struct ExactTimes {
    std::optional<ExactTime> creation; // none where the file system keeps no creation time
    ExactTime lastAccess;
    ExactTime lastWrite;
};

ExactTime ExactFromFileTime(FileTime time);
// The file time holding `time`, its nanoseconds cut to 100 ns units; 0 before 1601.
FileTime FileTimeFromExact(const ExactTime& time);
// The engine's times of exact times: no creation time gives 0, as GetTimes reports it.
ItemTimes ItemTimesFromExact(const ExactTimes& times);

// The outcome of a call that can fail: empty `failure` when it worked, else the system's words for why
// ("Permission denied", "Read-only file system").
struct IoResult {
    std::string failure;
    bool Ok() const { return failure.empty(); }
    static IoResult Failed(std::string why) { return {why.empty() ? std::string("failed") : std::move(why)}; }
};

// The times a file system can store; a time outside is clamped or refused by the system.
struct TimeRange {
    FileTime earliest = 0;
    FileTime latest = ~FileTime{0};
    bool Holds(FileTime t) const { return t >= earliest && t <= latest; }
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
    // Read with `lastWrite`, and exact when it is: the entry's other times as opening it would read them.
    FileTime creation = 0; // 0 where the file system keeps none
    FileTime lastAccess = 0;
};

// All of an entry's times as its listing read them, where it read them exactly.
std::optional<ItemTimes> ListedTimes(const FolderEntry& entry);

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
    virtual IoResult SetTimes(const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite) = 0;
    // The times exactly as the file system holds them, finer than the engine's unit where it keeps finer ones.
    // By default the engine's times, exact on file systems that keep 100 ns units or coarser.
    virtual std::optional<ExactTimes> GetExactTimes();
    // Writes times as GetExactTimes gave them; a null pointer leaves that time unchanged. By default through
    // SetTimes, exact wherever GetExactTimes is by default.
    virtual IoResult SetExactTimes(const ExactTime* creation, const ExactTime* lastAccess, const ExactTime* lastWrite);
    // Whether a write of times would be refused, known without writing (a trial run's prediction).
    virtual IoResult CheckWritable() { return {}; }
    // The times the item's file system can hold.
    virtual TimeRange HoldableTimes() { return {}; }
};

// Raw bytes of a regular file, for the archive and photo readers. Reads never change the file.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to `count` bytes at `offset`; returns how many were read (short at the end or on error).
    virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) = 0;
};

// Opens raw bytes by path: what the archive and photo readers need of a file system.
class ByteOpener {
public:
    virtual ~ByteOpener() = default;
    // nullptr unless `path` is a readable regular file.
    virtual std::unique_ptr<ByteSource> OpenBytes(const std::string& path) = 0;
};

// Held while a run works in a folder tree, so that two runs never date the same tree at once.
class FolderLock {
public:
    virtual ~FolderLock() = default;
};

enum class LockMode { Shared, Exclusive };

// Which folder a handle stands for, however it was reached: device and inode (volume serial number and file
// index on Windows).
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// An open folder. Its entries, its own times and the folder above it are reached through it, never by
// resolving a full path again: a folder swapped for a link after it was opened cannot redirect a write.
class FolderHandle {
public:
    virtual ~FolderHandle() = default;
    // nullptr when the folder cannot be listed, with the reason in `failure` when given.
    virtual std::unique_ptr<FolderListing> List(std::string* failure = nullptr) = 0;
    // The sub-folder `name`; nullptr when it is not a folder (a link is not), or cannot be opened.
    virtual std::unique_ptr<FolderHandle> OpenFolder(const std::string& name, std::string* failure = nullptr) = 0;
    // The entry `name` for its times; nullptr as for FileSystem::Open.
    virtual std::unique_ptr<ItemHandle> OpenItem(const std::string& name, OpenAccess access,
                                                 std::string* failure = nullptr) = 0;
    // This very folder for its times.
    virtual std::unique_ptr<ItemHandle> OpenSelf(std::string* failure = nullptr) = 0;
    // The bytes of the regular file `name`.
    virtual std::unique_ptr<ByteSource> OpenBytes(const std::string& name) = 0;
    // True for the file system root and the top folder of a mounted file system: the walk towards the root
    // never stamps it and goes no higher.
    virtual bool IsVolumeTop() = 0;
    // The folder above; nullptr at a volume top or when it cannot be opened.
    virtual std::unique_ptr<FolderHandle> OpenParent() = 0;
    // True on a network or FUSE file system, where every read waits for a round trip.
    virtual bool IsOnNetwork() { return false; }
    // Asks now, on the calling thread, what using the folder itself will need besides its times (where it lies,
    // who owns it), so that a thread reading ahead pays that round trip rather than the scan.
    virtual void LearnOwnFacts() {}
    // A lock on this folder held until the result is destroyed; nullptr when another run of this user holds a
    // conflicting one. A file system without locks grants every request.
    virtual std::unique_ptr<FolderLock> TryLock(LockMode mode) = 0;
    // nullopt where the file system cannot tell (folders known only by their paths).
    virtual std::optional<FolderIdentity> Identity() { return std::nullopt; }
    // The folder's absolute path as the system resolves it now, without a symbolic link in it; nullopt where
    // unknown (folders known only by their paths, paths beyond the system's limit).
    virtual std::optional<std::string> RealPath() { return std::nullopt; }
};

class FileSystem : public ByteOpener {
public:
    // nullptr when the folder cannot be listed.
    virtual std::unique_ptr<FolderListing> OpenListing(const std::string& folder) = 0;
    // nullptr when the item does not exist, is a symbolic link or special file, or cannot be opened.
    virtual std::unique_ptr<ItemHandle> Open(const std::string& path, OpenAccess access) = 0;
    // The folder `path` (resolved once here; a symbolic link at its end is not followed); nullptr with the
    // reason in `failure` when it cannot be opened. By default a handle that reaches entries by their paths.
    virtual std::unique_ptr<FolderHandle> OpenFolder(const std::string& path, std::string* failure = nullptr);
    // False where creation times cannot be written (Linux file systems).
    virtual bool CanSetCreationTime() const = 0;
};

// The file system of the machine the program runs on.
FileSystem& SystemFileSystem();

} // namespace quivet
