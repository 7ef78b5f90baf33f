/*
 * Builds byte images for the media readers' tests. It writes fixed-width integers in either byte
 * order and assembles ISO base media boxes and RIFF chunks from them. It also reads fixture files
 * whole, and it reads dates from bytes held in an in-memory file system under a fixed time zone.
 */
#include "media_test_support.h"

#include "media/media_dates.h"
#include "memory_file_system.h"
#include "platform/time_zone.h"

#include <fstream>
#include <sstream>

namespace quivet::test {

namespace {

// Writes the low `count` bytes of `value`, most significant first when big-endian; 0x0102 with
// count 2 gives 0x01 0x02 big-endian and 0x02 0x01 little-endian. Count is at most 8 here, so
// every shift stays below 64.
std::string Bytes(std::uint64_t value, int count, bool bigEndian) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    for (int i = 0; i < count; ++i) {
        const int shift = 8 * (bigEndian ? count - 1 - i : i);
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xFF);
    }
    return bytes;
}

} // namespace

std::string BigEndian16(std::uint16_t value) {
    return Bytes(value, 2, true);
}
std::string BigEndian32(std::uint32_t value) {
    return Bytes(value, 4, true);
}
std::string BigEndian64(std::uint64_t value) {
    return Bytes(value, 8, true);
}
std::string LittleEndian32(std::uint32_t value) {
    return Bytes(value, 4, false);
}

std::string Box(const std::string& type, const std::string& payload) {
    // The size counts the 4-byte size field and the 4-byte type as well, so an empty payload gives
    // size 8; the type must be four characters for that to hold.
    return BigEndian32(static_cast<std::uint32_t>(8 + payload.size())) + type + payload;
}

std::string FullBox(const std::string& type, std::uint8_t version, const std::string& payload) {
    // One version byte and three zero flag bytes come before the payload, inside the box's size.
    return Box(type, std::string(1, static_cast<char>(version)) + std::string(3, '\0') + payload);
}

std::string Chunk(const std::string& id, const std::string& data) {
    // The size leaves out the pad byte: 3 data bytes give size 3 followed by one zero byte.
    return id + LittleEndian32(static_cast<std::uint32_t>(data.size())) + data +
           (data.size() % 2 ? std::string(1, '\0') : std::string());
}

std::string Fixture(const std::string& name) {
    // A fixture that cannot be opened yields an empty string rather than an error.
    std::ifstream in(std::string(QUIVET_FIXTURES) + "/media/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TExifDates ReadMedia(const std::string& name, const std::string& bytes, std::int64_t offsetSeconds) {
    MemoryFileSystem fs;
    fs.AddFile("/m/" + name, {}, bytes);
    // A fixed offset makes the result independent of the machine's own zone.
    return ReadMediaDates(fs, "/m/" + name, FixedTimeZone(offsetSeconds));
}

TDateTime Date(int year, int month, int day, int hour, int minute, int second) {
    return *EncodeDateTime({year, month, day, hour, minute, second, 0});
}

std::string Show(const TExifDates& dates) {
    return "capture " + FormatDateTimeText(dates.CaptureDate) + ", image " + FormatDateTimeText(dates.ImageDate);
}

} // namespace quivet::test
