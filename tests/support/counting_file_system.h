// The real file system, counting the reads and bytes that readers ask for: shows that data they need not look at
// is passed by seeking.
#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quivet::test {

class CountingFileSystem final : public FileSystem {
public:
    // Written by the reader's thread; read once the reader has ended.
    std::size_t reads = 0;
    std::uint64_t bytes = 0;

    std::unique_ptr<FolderListing> OpenListing(const std::string& folder) override {
        return SystemFileSystem().OpenListing(folder);
    }
    std::unique_ptr<ItemHandle> Open(const std::string& path, OpenAccess access) override {
        return SystemFileSystem().Open(path, access);
    }
    std::unique_ptr<ByteSource> OpenBytes(const std::string& path) override {
        auto inner = SystemFileSystem().OpenBytes(path);
        return inner ? std::make_unique<Counting>(std::move(inner), *this) : nullptr;
    }
    bool CanSetCreationTime() const override { return false; }

private:
    class Counting final : public ByteSource {
    public:
        Counting(std::unique_ptr<ByteSource> inner, CountingFileSystem& fs) : _inner(std::move(inner)), _fs(fs) {}
        std::uint64_t Size() const override { return _inner->Size(); }
        std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
            ++_fs.reads;
            _fs.bytes += count;
            return _inner->ReadAt(offset, buffer, count);
        }

    private:
        std::unique_ptr<ByteSource> _inner;
        CountingFileSystem& _fs;
    };
};

} // namespace quivet::test
