#include "temp_dir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace quivet::test {

namespace fs = std::filesystem;

// A new folder with a random name: create_directory refuses a name that exists, so two tests never share one.
TempDir::TempDir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("quivet-test-" + std::to_string(random() % 1000000000000ULL));
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            fs::permissions(candidate, fs::perms::owner_all, ec);
            _path = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder in " + base.string());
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
    auto item = SystemFileSystem().Open(path, OpenAccess::ReadWrite);
    if (!item) {
        throw std::runtime_error("cannot open " + path);
    }
    const FileTime access = lastAccess ? lastAccess : lastWrite;
    const IoResult done = item->SetTimes(nullptr, &access, &lastWrite);
    if (!done.Ok()) {
        throw std::runtime_error("cannot set the times of " + path + ": " + done.failure);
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
