// Runs the archive reader over a file or over test-built bytes and keeps a copy of every entry it reports.
#pragma once

#include "archive/zip_records.h"
#include "platform/time_zone.h"

#include <string>
#include <vector>

namespace quivet::test {

// Japan, 9 hours ahead of UTC without daylight saving.
const TimeZone& TokyoZone();

struct ArchiveRead {
    std::vector<TZipHeader> entries;
    std::vector<std::string> names;
    std::string error; // what ended the scan early
};

ArchiveRead ReadArchive(const std::string& path, const TimeZone& zone = TokyoZone());
// Writes `bytes` to a real file named `fileName` in a temporary folder and reads it.
ArchiveRead ReadArchiveBytes(const std::string& bytes, const std::string& fileName, const TimeZone& zone = TokyoZone());

std::string ReadFileBytes(const std::string& path);
std::string Fixture(const std::string& name);

} // namespace quivet::test
