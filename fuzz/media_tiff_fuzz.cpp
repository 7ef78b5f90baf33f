// Fuzz target for the media readers of TIFF from the first byte (TIFF-based raw formats) and RAF's preview JPEG: every
// input is read as such a file, in a zone east of UTC.
#include "input_file_system.h"
#include "media_fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quivet;
    using namespace quivet::fuzz;
    InputFileSystem fs(data, size);
    const FixedTimeZone zone(9 * 3600);
    CheckMediaReading(fs, "input.nef", zone);
    CheckMediaReading(fs, "input.raf", zone);
    return 0;
}
