// Fuzz target for the media readers of RIFF files, WebP's EXIF chunk and AVI's IDIT: every input is read as such a
// file, in a zone east of UTC.
#include "input_file_system.h"
#include "media_fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quivet;
    using namespace quivet::fuzz;
    InputFileSystem fs(data, size);
    const FixedTimeZone zone(9 * 3600);
    CheckMediaReading(fs, "input.webp", zone);
    CheckMediaReading(fs, "input.avi", zone);
    return 0;
}
