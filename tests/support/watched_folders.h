// Folder handles that note every folder opened through them, from any thread, and can make the opening of one
// sub-folder throw: shows which folders a scan and its read-ahead threads really opened.
#pragma once

#include "platform/file_system.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace quivet::test {

class FolderWatch {
public:
    // Opening a sub-folder of this name throws std::runtime_error("test failure"); none when empty.
    explicit FolderWatch(std::string throwingName = {}) : _throwingName(std::move(throwingName)) {}

    std::vector<std::string> Opened() const {
        std::lock_guard lock(_mutex);
        return _opened;
    }
    // Returns once the throwing sub-folder's opening has thrown.
    void WaitForThrow() {
        std::unique_lock lock(_mutex);
        _thrown.wait(lock, [this] { return _throws > 0; });
    }

    // Notes the opening of `path`, or throws for the chosen name.
    void Opening(const std::string& path, const std::string& name) {
        std::lock_guard lock(_mutex);
        _opened.push_back(path);
        if (!_throwingName.empty() && name == _throwingName) {
            ++_throws;
            _thrown.notify_all();
            throw std::runtime_error("test failure");
        }
    }

private:
    const std::string _throwingName;
    mutable std::mutex _mutex;
    std::condition_variable _thrown;
    std::vector<std::string> _opened;
    int _throws = 0;
};

class WatchedFolder final : public FolderHandle {
public:
    WatchedFolder(std::unique_ptr<FolderHandle> inner, std::string path, FolderWatch& watch)
        : _inner(std::move(inner)), _path(std::move(path)), _watch(watch) {}

    std::unique_ptr<FolderHandle> OpenFolder(const std::string& name, std::string* failure) override {
        const std::string path = _path + "/" + name;
        _watch.Opening(path, name);
        auto sub = _inner->OpenFolder(name, failure);
        return sub ? std::make_unique<WatchedFolder>(std::move(sub), path, _watch) : nullptr;
    }
    std::unique_ptr<FolderListing> List(std::string* failure) override { return _inner->List(failure); }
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

private:
    std::unique_ptr<FolderHandle> _inner;
    const std::string _path;
    FolderWatch& _watch;
};

// The machine's file system, its folders opened as watched folders.
class WatchedFileSystem final : public FileSystem {
public:
    explicit WatchedFileSystem(FolderWatch& watch) : _watch(watch) {}

    std::unique_ptr<FolderHandle> OpenFolder(const std::string& path, std::string* failure) override {
        auto folder = SystemFileSystem().OpenFolder(path, failure);
        return folder ? std::make_unique<WatchedFolder>(std::move(folder), path, _watch) : nullptr;
    }
    std::unique_ptr<FolderListing> OpenListing(const std::string& folder) override {
        return SystemFileSystem().OpenListing(folder);
    }
    std::unique_ptr<ItemHandle> Open(const std::string& path, OpenAccess access) override {
        return SystemFileSystem().Open(path, access);
    }
    std::unique_ptr<ByteSource> OpenBytes(const std::string& path) override {
        return SystemFileSystem().OpenBytes(path);
    }
    bool CanSetCreationTime() const override { return SystemFileSystem().CanSetCreationTime(); }

private:
    FolderWatch& _watch;
};

} // namespace quivet::test
