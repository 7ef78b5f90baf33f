// The fuzzer's input as the only file there is: every path names it, nothing is listed or written.
#pragma once

#include "platform/file_system.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace quivet::fuzz {

class InputBytes final : public ByteSource {
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    std::uint64_t Size() const override { return _size; }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
        // A reader must never ask for bytes outside the file.
        if (offset > _size || count > _size - offset) {
            __builtin_trap();
        }
        std::memcpy(buffer, _data + offset, count);
        return count;
    }

private:
    const std::uint8_t* _data;
    std::size_t _size;
};

class InputFileSystem final : public FileSystem {
public:
    InputFileSystem(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    std::unique_ptr<FolderListing> OpenListing(const std::string&) override { return nullptr; }
    std::unique_ptr<ItemHandle> Open(const std::string&, OpenAccess) override { return nullptr; }
    std::unique_ptr<ByteSource> OpenBytes(const std::string&) override {
        return std::make_unique<InputBytes>(_data, _size);
    }
    bool CanSetCreationTime() const override { return false; }

private:
    const std::uint8_t* _data;
    std::size_t _size;
};

} // namespace quivet::fuzz
