/*
 * Makes a uniquely named folder under the system temporary folder, fills it through
 * std::filesystem, and removes it with everything inside when the TempDir is destroyed. Times are
 * 100-ns ticks from 1601, the Windows FILETIME scale, and are converted to and from Unix seconds.
 * Times are set through the operating system's own calls, while RealTimes reads them back through
 * the platform layer under test.
 */
#include "temp_dir.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <cstdlib>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace quivet::test {

namespace fs = std::filesystem;

namespace {

// Paths are UTF-8 text in the programs; std::filesystem takes them as such on every platform this way.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

#ifdef _WIN32
// The test's own opening of a path for its times, independent of the platform layer under test.
HANDLE OpenForTimes(const std::string& path) {
    // Backup semantics let a folder be opened as well as a file, and the reparse-point flag opens
    // a link itself rather than its target.
    return CreateFileW(PathOf(path).wstring().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

std::string MakeTemporaryFolder() {
    const fs::path base = fs::temp_directory_path();
    // CreateDirectoryW fails when the name exists, so a clash moves on to the next attempt; after
    // 100 failures it throws.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder = base / ("quivet-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                                        std::to_string(GetTickCount64()) + "-" + std::to_string(attempt));
        if (CreateDirectoryW(folder.wstring().c_str(), nullptr)) {
            const std::u8string text = folder.u8string();
            return std::string(text.begin(), text.end());
        }
    }
    throw std::runtime_error("no temporary folder could be made");
}
#else
std::string MakeTemporaryFolder() {
    // mkdtemp fills in the XXXXXX in place and creates the folder with owner-only rights.
    std::string pattern = (fs::temp_directory_path() / "quivet-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}
#endif

} // namespace

TempDir::TempDir() : _path(MakeTemporaryFolder()) {}

// The error_code overload keeps the destructor from throwing; if removal fails, the folder is left
// behind.
TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(PathOf(_path), ec);
}

std::string TempDir::MakeFolder(const std::string& relative) const {
    const std::string path = *this / relative;
    fs::create_directories(PathOf(path));
    return path;
}

std::string TempDir::MakeFile(const std::string& relative, const std::string& content) const {
    const std::string path = *this / relative;
    // Parents come first because std::ofstream does not create folders.
    fs::create_directories(PathOf(path).parent_path());
    std::ofstream(PathOf(path), std::ios::binary) << content;
    return path;
}

FileTime FromUnixSeconds(long long seconds) {
    // Shifts from 1970 to 1601 and scales to ticks: 0 gives 116444736000000000.
    return static_cast<FileTime>(seconds + 11644473600LL) * 10000000ULL;
}

void SetRealTimes(const std::string& path, FileTime lastWrite, FileTime lastAccess) {
#ifdef _WIN32
    const auto toFiletime = [](FileTime ft) {
        return FILETIME{static_cast<DWORD>(ft & 0xFFFFFFFFu), static_cast<DWORD>(ft >> 32)};
    };
    // A last-access time of 0 means both times take the last-write time.
    const FILETIME access = toFiletime(lastAccess ? lastAccess : lastWrite);
    const FILETIME write = toFiletime(lastWrite);
    HANDLE handle = OpenForTimes(path);
    // A null creation time leaves the creation time unchanged.
    const bool set = handle != INVALID_HANDLE_VALUE && SetFileTime(handle, nullptr, &access, &write);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
    }
    if (!set) {
        throw std::runtime_error("SetFileTime failed on " + path);
    }
#else
    auto toTs = [](FileTime ft) {
        timespec ts{};
        // The reverse of FromUnixSeconds; leftover ticks times 100 give nanoseconds, so 5 ticks
        // become 500 ns.
        ts.tv_sec = static_cast<time_t>(ft / 10000000ULL) - 11644473600LL;
        ts.tv_nsec = static_cast<long>(ft % 10000000ULL) * 100;
        return ts;
    };
    // utimensat takes access first and modification second; AT_SYMLINK_NOFOLLOW changes a link,
    // not its target.
    timespec ts[2] = {lastAccess ? toTs(lastAccess) : toTs(lastWrite), toTs(lastWrite)};
    if (utimensat(AT_FDCWD, path.c_str(), ts, AT_SYMLINK_NOFOLLOW) != 0) {
        throw std::runtime_error("utimensat failed on " + path);
    }
#endif
}

ItemTimes RealTimes(const std::string& path) {
    auto item = SystemFileSystem().Open(path, OpenAccess::Read);
    if (!item) {
        throw std::runtime_error("cannot open " + path);
    }
    // value() throws std::bad_optional_access when the item gives no times.
    return item->GetTimes().value();
}

} // namespace quivet::test
