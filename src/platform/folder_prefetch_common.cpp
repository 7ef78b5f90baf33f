// The read-ahead pool: sub-folders waiting to be read, the one the depth-first scan reaches first taken first,
// worker threads, and a bound on what has been read and not yet taken by the scan.
#include "platform/folder_prefetch.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace quivet {
namespace {

class PrefetchedFolder;
class Pool;

enum class SlotState { Queued, Running, Done, Taken, Abandoned };

// One sub-folder of a listed folder, from being queued to being taken by the scan.
struct Slot {
    PrefetchedFolder* parent = nullptr; // valid while Queued or Running: the parent waits for it
    std::string name;
    // Where the scan meets it: the listing positions from the top down, so that comparing two of them compares
    // the order in which a depth-first scan reaches them.
    std::vector<std::uint32_t> order;
    SlotState state = SlotState::Queued;
    std::unique_ptr<FolderHandle> folder; // when Done: the opened, listed sub-folder; null when it failed
    std::string failure;
};

class VectorListing final : public FolderListing {
public:
    explicit VectorListing(std::vector<FolderEntry> entries) : _entries(std::move(entries)) {}
    bool Next(FolderEntry& entry) override {
        if (_next >= _entries.size()) {
            return false;
        }
        entry = std::move(_entries[_next++]);
        return true;
    }

private:
    std::vector<FolderEntry> _entries;
    std::size_t _next = 0;
};

class Pool {
public:
    Pool(unsigned jobs, std::size_t ahead, EnteredFolder enters) : _limit(ahead), _enters(std::move(enters)) {
        _threads.reserve(jobs);
        for (unsigned i = 0; i < jobs; ++i) {
            try {
                _threads.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break; // the system gives no more threads: read ahead with those it gave
            }
        }
    }
    ~Pool() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _work.notify_all();
        for (std::thread& thread : _threads) {
            thread.join();
        }
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    std::size_t Threads() const { return _threads.size(); }
    bool Enters(const FolderEntry& entry) const { return !_enters || _enters(entry); }

    // Queues the sub-folders of one listed folder.
    void Queue(const std::vector<std::shared_ptr<Slot>>& slots) {
        {
            std::lock_guard lock(_mutex);
            for (const std::shared_ptr<Slot>& slot : slots) {
                _waiting.push_back(slot);
                std::push_heap(_waiting.begin(), _waiting.end(), ScannedLater);
            }
        }
        _work.notify_all();
    }

    std::unique_ptr<FolderHandle> Take(Slot& slot, std::string* failure);
    std::vector<std::unique_ptr<FolderHandle>> Abandon(std::vector<std::shared_ptr<Slot>>& slots);
    // A folder the scan is done with, closed by a thread: on a share closing it is one more round trip.
    void Dispose(std::unique_ptr<FolderHandle> folder) {
        {
            std::lock_guard lock(_mutex);
            _disposed.push_back(std::move(folder));
        }
        _work.notify_one();
    }

private:
    void Work();
    // The heap's order: its front is the slot the scan reaches first. Threads that took the newest slots first
    // would run ahead into the subtrees of later siblings while the scan, waiting for an earlier one, read it
    // itself: on a large tree most folders were then read one at a time.
    static bool ScannedLater(const std::shared_ptr<Slot>& a, const std::shared_ptr<Slot>& b) {
        return a->order > b->order;
    }

    std::mutex _mutex;
    std::condition_variable _work; // a slot was queued, room was made, a folder was disposed of, or the pool stops
    std::condition_variable _done; // a slot finished running
    std::vector<std::shared_ptr<Slot>> _waiting; // a heap by ScannedLater
    std::size_t _ahead = 0;                      // slots running or done and not yet taken: each holds an open folder
    const std::size_t _limit;
    const EnteredFolder _enters; // null: every sub-folder
    bool _stopping = false;
    std::vector<std::unique_ptr<FolderHandle>> _disposed; // left for a thread to close; the rest as the pool ends
    std::vector<std::thread> _threads;
};

// A folder whose listing is read once, ahead or on first use, and whose sub-folders are then queued.
class PrefetchedFolder final : public FolderHandle {
public:
    PrefetchedFolder(std::shared_ptr<Pool> pool, std::unique_ptr<FolderHandle> inner, std::vector<std::uint32_t> order)
        : _pool(std::move(pool)), _inner(std::move(inner)), _order(std::move(order)) {}
    ~PrefetchedFolder() override {
        // Outside the pool's lock: destroying a sub-folder abandons its own sub-folders.
        std::vector<std::unique_ptr<FolderHandle>> unused = _pool->Abandon(_slots);
        _pool->Dispose(std::move(_inner));
    }
    PrefetchedFolder(const PrefetchedFolder&) = delete;
    PrefetchedFolder& operator=(const PrefetchedFolder&) = delete;

    // Reads the whole listing now and queues the sub-folders it names that the scan enters.
    void ReadAhead() {
        _read = true;
        auto listing = _inner->List(&_listFailure);
        if (!listing) {
            return;
        }
        _entries.emplace();
        FolderEntry entry;
        while (listing->Next(entry)) {
            if (entry.kind == EntryKind::Folder && _pool->Enters(entry)) {
                auto slot = std::make_shared<Slot>();
                slot->parent = this;
                slot->name = entry.name;
                slot->order = _order;
                slot->order.push_back(static_cast<std::uint32_t>(_slots.size()));
                _byName.emplace(entry.name, _slots.size());
                _slots.push_back(std::move(slot));
            }
            _entries->push_back(std::move(entry));
        }
        _pool->Queue(_slots);
    }

    std::unique_ptr<FolderHandle> OpenInner(const std::string& name, std::string* failure) {
        return _inner->OpenFolder(name, failure);
    }

    std::unique_ptr<FolderListing> List(std::string* failure) override {
        if (!_read) {
            ReadAhead();
        } else if (!_entries) {
            // Listed once already: a second listing reads the folder again, as it would unwrapped.
            return _inner->List(failure);
        }
        if (!_entries) {
            if (failure) {
                *failure = _listFailure;
            }
            return nullptr;
        }
        auto listing = std::make_unique<VectorListing>(std::move(*_entries));
        _entries.reset();
        return listing;
    }

    std::unique_ptr<FolderHandle> OpenFolder(const std::string& name, std::string* failure) override {
        if (const auto found = _byName.find(name); found != _byName.end()) {
            const std::size_t index = found->second;
            _byName.erase(found);
            return _pool->Take(*_slots[index], failure);
        }
        auto sub = _inner->OpenFolder(name, failure);
        if (!sub) {
            return nullptr;
        }
        // A folder the listing did not name (made since) or that was not read ahead: after every listed one.
        std::vector<std::uint32_t> order = _order;
        order.push_back(UINT32_MAX);
        return std::make_unique<PrefetchedFolder>(_pool, std::move(sub), std::move(order));
    }

    std::unique_ptr<ItemHandle> OpenItem(const std::string& name, OpenAccess access, std::string* failure) override {
        return _inner->OpenItem(name, access, failure);
    }
    std::unique_ptr<ItemHandle> OpenSelf(std::string* failure) override { return _inner->OpenSelf(failure); }
    std::unique_ptr<ByteSource> OpenBytes(const std::string& name) override { return _inner->OpenBytes(name); }
    bool IsVolumeTop() override { return _inner->IsVolumeTop(); }
    std::unique_ptr<FolderHandle> OpenParent() override { return _inner->OpenParent(); }
    std::unique_ptr<FolderLock> TryLock(LockMode mode) override { return _inner->TryLock(mode); }
    std::optional<FolderIdentity> Identity() override { return _inner->Identity(); }
    std::optional<std::string> RealPath() override { return _inner->RealPath(); }
    bool IsOnNetwork() override { return _inner->IsOnNetwork(); }
    void LearnOwnFacts() override { _inner->LearnOwnFacts(); }

    std::shared_ptr<Pool> SharedPool() const { return _pool; }

private:
    std::shared_ptr<Pool> _pool;
    std::unique_ptr<FolderHandle> _inner;
    const std::vector<std::uint32_t> _order; // where the scan meets this folder, as Slot::order
    bool _read = false;
    std::optional<std::vector<FolderEntry>> _entries; // the listing until it is handed out
    std::string _listFailure;
    std::vector<std::shared_ptr<Slot>> _slots;            // the sub-folders, in listing order
    std::unordered_map<std::string, std::size_t> _byName; // those not asked for yet
};

// Opens and lists one sub-folder; its own sub-folders are queued in turn. Read ahead, it also learns what the
// scan will ask of the folder itself; the scan reading it itself asks only when it needs to.
std::unique_ptr<FolderHandle> Read(const Slot& slot, std::string* failure, bool ahead) {
    auto sub = slot.parent->OpenInner(slot.name, failure);
    if (!sub) {
        return nullptr;
    }
    if (ahead) {
        sub->LearnOwnFacts();
    }
    auto folder = std::make_unique<PrefetchedFolder>(slot.parent->SharedPool(), std::move(sub), slot.order);
    folder->ReadAhead();
    return folder;
}

// A thread's read: an exception fails this one folder, as a refused open would, instead of ending the program.
std::unique_ptr<FolderHandle> ReadOnThread(const Slot& slot, std::string* failure) {
    try {
        return Read(slot, failure, true);
    } catch (const std::exception& error) {
        *failure = *error.what() != '\0' ? error.what() : "unknown error";
    } catch (...) {
        *failure = "unknown error";
    }
    return nullptr;
}

void Pool::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _work.wait(lock, [this] { return _stopping || !_disposed.empty() || (!_waiting.empty() && _ahead < _limit); });
        if (_stopping) {
            return;
        }
        if (!_disposed.empty()) {
            std::unique_ptr<FolderHandle> folder = std::move(_disposed.back());
            _disposed.pop_back();
            lock.unlock();
            folder.reset();
            lock.lock();
            continue;
        }
        std::pop_heap(_waiting.begin(), _waiting.end(), ScannedLater);
        const std::shared_ptr<Slot> slot = std::move(_waiting.back());
        _waiting.pop_back();
        if (slot->state != SlotState::Queued) {
            continue; // taken by the scan itself, or its folder was left
        }
        slot->state = SlotState::Running;
        ++_ahead;
        lock.unlock();
        std::string failure;
        std::unique_ptr<FolderHandle> folder = ReadOnThread(*slot, &failure);
        lock.lock();
        slot->folder = std::move(folder);
        slot->failure = std::move(failure);
        slot->state = SlotState::Done;
        _done.notify_all();
    }
}

std::unique_ptr<FolderHandle> Pool::Take(Slot& slot, std::string* failure) {
    std::unique_lock lock(_mutex);
    if (slot.state == SlotState::Queued) {
        // Not started yet: the scan reads it itself rather than wait for a thread.
        slot.state = SlotState::Taken;
        lock.unlock();
        return Read(slot, failure, false);
    }
    _done.wait(lock, [&slot] { return slot.state == SlotState::Done; });
    slot.state = SlotState::Taken;
    --_ahead;
    _work.notify_one();
    if (!slot.folder && failure) {
        *failure = slot.failure;
    }
    return std::move(slot.folder);
}

std::vector<std::unique_ptr<FolderHandle>> Pool::Abandon(std::vector<std::shared_ptr<Slot>>& slots) {
    std::vector<std::unique_ptr<FolderHandle>> unused;
    std::unique_lock lock(_mutex);
    for (const std::shared_ptr<Slot>& slot : slots) {
        if (slot->state == SlotState::Queued) {
            slot->state = SlotState::Abandoned;
            continue;
        }
        // A running read uses the parent's folder: it must end before the parent goes.
        _done.wait(lock, [&slot] { return slot->state != SlotState::Running; });
        if (slot->state == SlotState::Done) {
            slot->state = SlotState::Abandoned;
            --_ahead;
            unused.push_back(std::move(slot->folder));
        }
    }
    _work.notify_all();
    return unused;
}

} // namespace

std::unique_ptr<FolderHandle> PrefetchFolders(std::unique_ptr<FolderHandle> top, unsigned jobs, EnteredFolder enters) {
    if (jobs < 2 || !top) {
        return top;
    }
    // Each folder read ahead holds a descriptor and its listing until the scan takes it.
    const std::size_t ahead = std::max<std::size_t>(256, std::size_t{jobs} * 8);
    auto pool = std::make_shared<Pool>(jobs, ahead, std::move(enters));
    if (pool->Threads() == 0) {
        return top;
    }
    return std::make_unique<PrefetchedFolder>(std::move(pool), std::move(top), std::vector<std::uint32_t>{});
}

} // namespace quivet
