// Fuzz target for the ZIP and LZH entry reader: every input is read both as a ZIP and as an LZH archive.
#include "archive/dos_date_time.h"
#include "archive/zip_thread.h"
#include "input_file_system.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

using namespace quivet;
using fuzz::InputFileSystem;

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
