// The real file system, counting the bytes that readers ask for: shows that entry data is passed by seeking.
#pragma once

#include "platform/file_system.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace quivet::test {

// Every method delegates to SystemFileSystem(); only OpenBytes wraps its result, so reads through
// listings or item handles are not counted.
class CountingFileSystem final : public FileSystem {
public:
    // One total for every source opened through OpenBytes, kept atomic so sources read on other
    // threads can add to it.
    std::atomic<std::uint64_t> bytesRead{0};

    std::unique_ptr<FolderListing> OpenListing(const std::string& folder) override {
        return SystemFileSystem().OpenListing(folder);
    }
    std::unique_ptr<ItemHandle> Open(const std::string& path, OpenAccess access) override {
        return SystemFileSystem().Open(path, access);
    }
    std::unique_ptr<ByteSource> OpenBytes(const std::string& path) override {
        auto inner = SystemFileSystem().OpenBytes(path);
        // A null source from the real file system is passed on unwrapped.
        return inner ? std::make_unique<Counting>(std::move(inner), bytesRead) : nullptr;
    }
    bool CanSetCreationTime() const override { return false; }

private:
    class Counting final : public ByteSource {
    public:
        Counting(std::unique_ptr<ByteSource> inner, std::atomic<std::uint64_t>& count)
            : _inner(std::move(inner)), _count(count) {}
        std::uint64_t Size() const override { return _inner->Size(); }
        std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
            const std::size_t n = _inner->ReadAt(offset, buffer, count);
            // Adds the bytes actually returned, not those asked for, so a short read at the end of
            // the file counts only what it gave.
            _count += n;
            return n;
        }

    private:
        std::unique_ptr<ByteSource> _inner;
        // Refers to the owner's counter, so a Counting source must not outlive the
        // CountingFileSystem that opened it.
        std::atomic<std::uint64_t>& _count;
    };
};

} // namespace quivet::test
