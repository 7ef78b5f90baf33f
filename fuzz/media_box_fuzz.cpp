// Fuzz target for the media readers of ISO base media boxes (HEIF, CR3, MP4/MOV) and the JPEG XL container: every input
// is read as such a file, in a zone east of UTC.
#include "input_file_system.h"
#include "media_fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quivet;
    using namespace quivet::fuzz;
    InputFileSystem fs(data, size);
    const FixedTimeZone zone(9 * 3600);
    CheckMediaReading(fs, "input.heic", zone);
    CheckMediaReading(fs, "input.jxl", zone);
    return 0;
}
