#include "temp_dir.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace quivet::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "quivet-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(_path, ec);
}

std::string TempDir::MakeFolder(const std::string& relative) const {
    const std::string path = *this / relative;
    fs::create_directories(path);
    return path;
}

std::string TempDir::MakeFile(const std::string& relative, const std::string& content) const {
    const std::string path = *this / relative;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

FileTime FromUnixSeconds(long long seconds) {
    return static_cast<FileTime>(seconds + 11644473600LL) * 10000000ULL;
}

void SetRealTimes(const std::string& path, FileTime lastWrite, FileTime lastAccess) {
    auto toTs = [](FileTime ft) {
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(ft / 10000000ULL) - 11644473600LL;
        ts.tv_nsec = static_cast<long>(ft % 10000000ULL) * 100;
        return ts;
    };
    timespec ts[2] = {lastAccess ? toTs(lastAccess) : toTs(lastWrite), toTs(lastWrite)};
    if (utimensat(AT_FDCWD, path.c_str(), ts, AT_SYMLINK_NOFOLLOW) != 0) {
        throw std::runtime_error("utimensat failed on " + path);
    }
}

ItemTimes RealTimes(const std::string& path) {
    auto item = SystemFileSystem().Open(path, OpenAccess::Read);
    if (!item) {
        throw std::runtime_error("cannot open " + path);
    }
    return item->GetTimes().value();
}

} // namespace quivet::test
