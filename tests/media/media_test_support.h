// Shared helpers of the media readers' tests: big-endian numbers, ISO boxes, fixtures and in-memory files.
#pragma once

#include "exif/exif_dates.h"
#include "vocabulary/date_time.h"

#include <cstdint>
#include <string>

namespace quivet::test {

std::string BigEndian16(std::uint16_t value);
std::string BigEndian32(std::uint32_t value);
std::string BigEndian64(std::uint64_t value);
std::string LittleEndian32(std::uint32_t value);

// An ISO base media box: 32-bit size, type, payload; a full box puts version and flags first.
std::string Box(const std::string& type, const std::string& payload);
std::string FullBox(const std::string& type, std::uint8_t version, const std::string& payload);
// A RIFF chunk: id, 32-bit little-endian size, data padded to an even length.
std::string Chunk(const std::string& id, const std::string& data);

// The bytes of a committed fixture of tests/fixtures/media.
std::string Fixture(const std::string& name);

// The dates of `bytes` read as a file named `name`, with local time `offsetSeconds` east of UTC.
TExifDates ReadMedia(const std::string& name, const std::string& bytes, std::int64_t offsetSeconds = 0);

TDateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// The dates as text, so that a failure shows them readably.
std::string Show(const TExifDates& dates);

} // namespace quivet::test
