// Windows private files: created new (CREATE_NEW never opens an existing file or follows a link at its end)
// with a security descriptor that lets the user running the program alone in, folders likewise. Every append is
// one WriteFile: its bytes belong to the system once it returns, so a killed process loses nothing it appended.
#include "platform/environment.h"
#include "platform/private_file.h"
#include "platform/win32_support.h"

namespace quivet {
namespace {

IoResult Failed(DWORD error) {
    return IoResult::Failed(win32::ErrorText(error));
}

class Win32AppendFile final : public AppendFile {
public:
    explicit Win32AppendFile(win32::Handle file) : _file(std::move(file)) {}

    IoResult Append(std::string_view bytes) override {
        if (!_file.Valid()) {
            return Failed(ERROR_INVALID_HANDLE);
        }
        // After a failed append the file may end in part of it: nothing more may be appended after that.
        if (!_failure.Ok() || bytes.empty()) {
            return _failure;
        }
        while (!bytes.empty()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(_file.Get(), bytes.data(), chunk, &written, nullptr) || written == 0) {
                _failure = Failed(written == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError());
                return _failure;
            }
            bytes.remove_prefix(written);
        }
        return {};
    }

    IoResult Sync() override {
        if (!_file.Valid()) {
            return Failed(ERROR_INVALID_HANDLE);
        }
        return FlushFileBuffers(_file.Get()) ? IoResult{} : Failed(GetLastError());
    }

    IoResult Close() override {
        if (!_file.Valid()) {
            return Failed(ERROR_INVALID_HANDLE);
        }
        return CloseHandle(_file.Release()) ? IoResult{} : Failed(GetLastError());
    }

private:
    win32::Handle _file;
    IoResult _failure; // the first failed append's
};

// The text before the last separator; empty at a root or for a bare name.
std::string ParentText(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos || slash == 0 || (slash == 2 && path[1] == ':')) {
        return {};
    }
    return path.substr(0, slash);
}

} // namespace

std::unique_ptr<AppendFile> CreatePrivateFile(const std::string& path, std::string* failure) {
    win32::PrivateSecurity security;
    win32::Handle file(CreateFileW(win32::LongPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, security.Attributes(),
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.Valid()) {
        if (failure) {
            *failure = win32::ErrorText(GetLastError());
        }
        return nullptr;
    }
    return std::make_unique<Win32AppendFile>(std::move(file));
}

IoResult MakePrivateFolders(const std::string& path) {
    if (path.empty()) {
        return Failed(ERROR_PATH_NOT_FOUND);
    }
    const std::wstring longPath = win32::LongPath(path);
    const DWORD attributes = GetFileAttributesW(longPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
        return folder ? IoResult{} : Failed(ERROR_DIRECTORY);
    }
    if (const std::string parent = ParentText(path); !parent.empty()) {
        if (IoResult above = MakePrivateFolders(parent); !above.Ok()) {
            return above;
        }
    }
    win32::PrivateSecurity security;
    if (!CreateDirectoryW(longPath.c_str(), security.Attributes()) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return Failed(GetLastError());
    }
    // A folder that appeared meanwhile must still be a folder and no link.
    const DWORD made = GetFileAttributesW(longPath.c_str());
    if (made == INVALID_FILE_ATTRIBUTES || !(made & FILE_ATTRIBUTE_DIRECTORY) ||
        (made & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return Failed(ERROR_DIRECTORY);
    }
    return {};
}

IoResult RemoveFile(const std::string& path) {
    return DeleteFileW(win32::LongPath(path).c_str()) ? IoResult{} : Failed(GetLastError());
}

// The user's local application data (%LOCALAPPDATA%), the Windows place of what XDG_DATA_HOME names on Linux.
std::optional<std::string> UserDataFolder() {
    std::optional<std::string> folder = EnvironmentVariable("LOCALAPPDATA");
    return folder && !folder->empty() ? folder : std::nullopt;
}

const char* UserDataFolderUnknownReason() {
    return "LOCALAPPDATA is not set";
}

} // namespace quivet
