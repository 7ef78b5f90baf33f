#include "export/atomic_file.h"

#include "platform/file_open.h"
#include "platform/file_sync.h"
#include "vocabulary/utf8_path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

namespace quivet {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw std::runtime_error(path + ": " + reason);
}

// A file that is a symbolic link keeps being one: the file it finally leads to is replaced. A link that leads
// nowhere is refused rather than replaced by a file of its own name.
fs::path ReplacedPath(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(PathFromUtf8(path), ec))) {
        return PathFromUtf8(path);
    }
    fs::path target = fs::canonical(PathFromUtf8(path), ec);
    if (ec) {
        Fail(path, ec == std::errc::no_such_file_or_directory
                       ? std::string("is a symbolic link to nothing (its target does not exist)")
                       : ec.message());
    }
    return target;
}

// Creates a new file beside `target` that no one else uses (an existing file is never opened).
std::FILE* CreateTemporaryBeside(const fs::path& target, fs::path& temporary, std::string& reason) {
    static std::mt19937_64 random{std::random_device{}()};
    const fs::path folder = target.parent_path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Built by appending: GCC 12 warns falsely (-Wrestrict) on the chained operator+ form at -O3.
        std::string name = ".";
        name.append(Utf8FromPath(target.filename())).append(".").append(std::to_string(random() % 1000000000));
        name.append(".tmp");
        temporary = folder / PathFromUtf8(name);
        bool exists = false;
        std::FILE* file = CreateNewFile(Utf8FromPath(temporary), exists, reason);
        if (file != nullptr || !exists) {
            return file;
        }
    }
    return nullptr;
}

void KeepPermissionsOf(const fs::path& original, const fs::path& temporary) {
    std::error_code ec;
    const fs::file_status status = fs::status(original, ec);
    if (!ec && fs::exists(status)) {
        fs::permissions(temporary, status.permissions(), ec);
    }
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    WriteFileAtomically(
        path, [bytes](std::FILE* file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); });
}

void WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        Fail(path, "invalid file name");
    }
    const fs::path target = ReplacedPath(path);
    fs::path temporary;
    std::string reason = "no temporary file could be made";
    std::FILE* file = CreateTemporaryBeside(target, temporary, reason);
    if (file == nullptr) {
        Fail(path, reason);
    }
    errno = 0;
    const bool written = write(file) && std::fflush(file) == 0;
    int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!closed && error == 0) {
        error = errno;
    }
    std::error_code ec;
    if (!written || !closed || !FlushFileToDisk(Utf8FromPath(temporary))) {
        fs::remove(temporary, ec);
        Fail(path, error != 0 ? std::strerror(error) : "the file could not be written");
    }
    KeepPermissionsOf(target, temporary);
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        Fail(path, ec.message());
    }
}

} // namespace quivet
