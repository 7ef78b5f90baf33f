// Fuzz target for the ZIP and LZH entry reader: every input is read both as a ZIP and as an LZH archive.
#include "archive/dos_date_time.h"
#include "archive/zip_thread.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

using namespace quivet;

class InputBytes final : public ByteSource {
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    std::uint64_t Size() const override { return _size; }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
        // The reader must never ask for bytes outside the file.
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

// Every path names the fuzzer's input; nothing else exists and nothing is written.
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

void ReadAs(const char* name, InputFileSystem& fs, std::size_t size) {
    static const FixedTimeZone zone(9 * 3600);
    TZipThread reader(fs, zone);
    reader.FileName = name;
    const bool lzh = std::strcmp(name, "input.lzh") == 0;
    reader.OnZipHeader = [size, lzh](TZipThread&, const TZipHeader& header) {
        // A ZIP name is only required to have a length, so one that starts with NUL is reported empty.
        if (header.Pos < 0 || static_cast<std::uint64_t>(header.Pos) >= size || (lzh && header.FileName.empty())) {
            __builtin_trap();
        }
        // As the engine does: a DOS value out of range raises, which ends the read.
        if (header.DateTime == 0) {
            DosDateTimeToDateTime(header.FileHeader.LastModFileDateTime);
        }
    };
    reader.OnProgress = [](TZipThread&, std::int32_t value) {
        if (value < 0 || value > 100) {
            __builtin_trap();
        }
    };
    reader.Execute();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputFileSystem fs(data, size);
    ReadAs("input.zip", fs, size);
    ReadAs("input.lzh", fs, size);
    return 0;
}
