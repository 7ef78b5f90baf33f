/*
 * Runs TZipThread over a file path, or over bytes first written to a temporary file, and copies
 * each header its OnZipHeader callback reports, with the error message left once Execute returns.
 * Also gives the fixed UTC+9 zone the tests default to, a whole-file reader and fixture paths.
 */
#include "archive_reading.h"

#include "archive/zip_thread.h"
#include "temp_dir.h"

#include <fstream>
#include <iterator>

namespace quivet::test {

const TimeZone& TokyoZone() {
    // Built once on first call, so the reference stays valid for the whole run, which the default
    // arguments rely on.
    static const FixedTimeZone zone(9 * 3600);
    return zone;
}

ArchiveRead ReadArchive(const std::string& path, const TimeZone& zone) {
    ArchiveRead read;
    TZipThread reader(SystemFileSystem(), zone);
    reader.FileName = path;
    reader.OnZipHeader = [&read](TZipThread&, const TZipHeader& header) {
        read.entries.push_back(header);
        read.names.push_back(header.FileName);
    };
    reader.Execute();
    read.error = reader.ErrorMessage();
    return read;
}

ArchiveRead ReadArchiveBytes(const std::string& bytes, const std::string& fileName, const TimeZone& zone) {
    TempDir dir;
    return ReadArchive(dir.MakeFile(fileName, bytes), zone);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Fixture(const std::string& name) {
    return std::string(QUIVET_FIXTURES) + "/archive/" + name;
}

} // namespace quivet::test
