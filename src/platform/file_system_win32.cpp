// Win32 file system: listings with FindFirstFileExW, times through CreateFileW handles with GetFileTime and
// SetFileTime, long "\\?\" paths throughout. Reparse points (symbolic links, junctions, mounted folders) are
// never followed or entered: every open names FILE_FLAG_OPEN_REPARSE_POINT and refuses what it finds to be one.
//
// A folder handle holds the folder open (without delete sharing, so it cannot be renamed or removed while a run
// is inside it; Windows refuses to rename a folder with open handles beneath it too) and its full long path.
// Entries are reached by that path joined with their names: Win32 has no call relative to an open folder for
// every operation, and the held handles keep the path from being redirected.
#include "platform/file_system.h"
#include "platform/lock_files.h"
#include "platform/win32_support.h"

#include <cstring>
#include <memory>
#include <mutex>

namespace quivet {
namespace {

using win32::ErrorText;
using win32::FromFiletime;
using win32::Handle;

constexpr const char* kLinkRefusal = "is a symbolic link (not followed)";
constexpr DWORD kNoFollow = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = 11644473600LL;

constexpr FileTime UnixSecondsToFileTime(std::int64_t seconds) {
    return static_cast<FileTime>(seconds + kUnixEpochSeconds) * 10000000ULL;
}

void Fail(std::string* failure, DWORD error) {
    if (failure) {
        *failure = ErrorText(error);
    }
}

EntryKind KindOfAttributes(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        return EntryKind::SymbolicLink;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return EntryKind::Folder;
    }
    if (attributes & FILE_ATTRIBUTE_DEVICE) {
        return EntryKind::Other;
    }
    return EntryKind::File;
}

// What an open handle names; Other for a device, a pipe or anything that cannot be examined.
EntryKind KindOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
        return EntryKind::Other;
    }
    return KindOfAttributes(info.dwFileAttributes);
}

// True when `path` names a reparse point itself. Looked at before every open besides the open's own
// FILE_FLAG_OPEN_REPARSE_POINT and the check of the opened handle: Wine shows Linux symbolic links as reparse
// points but honours that flag for none of them, and opens their targets.
bool IsReparsePoint(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

Handle OpenNoFollow(const std::wstring& path, DWORD access, DWORD share) {
    return Handle(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, kNoFollow, nullptr));
}

class Win32Listing final : public FolderListing {
public:
    Win32Listing(HANDLE find, const WIN32_FIND_DATAW& first) : _find(find), _data(first) {}
    ~Win32Listing() override { FindClose(_find); }
    Win32Listing(const Win32Listing&) = delete;
    Win32Listing& operator=(const Win32Listing&) = delete;

    bool Next(FolderEntry& entry) override {
        for (; _pending || FindNextFileW(_find, &_data); _pending = false) {
            if (std::wcscmp(_data.cFileName, L".") == 0 || std::wcscmp(_data.cFileName, L"..") == 0) {
                continue;
            }
            _pending = false;
            Fill(entry);
            return true;
        }
        return false;
    }

private:
    void Fill(FolderEntry& entry) const {
        entry.name = win32::Utf8(_data.cFileName);
        entry.kind = KindOfAttributes(_data.dwFileAttributes);
        entry.hidden = (_data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        entry.system = (_data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
        entry.size =
            static_cast<std::int64_t>((static_cast<std::uint64_t>(_data.nFileSizeHigh) << 32) | _data.nFileSizeLow);
        entry.lastWrite = FromFiletime(_data.ftLastWriteTime);
        // NTFS updates a folder's copy of an entry's times lazily (and only one of a file's hard links): the
        // entry's own times are read by opening it.
        entry.lastWriteIsExact = false;
    }

    HANDLE _find;
    WIN32_FIND_DATAW _data;
    bool _pending = true; // _data holds the first entry, not yet returned
};

class EmptyListing final : public FolderListing {
public:
    bool Next(FolderEntry&) override { return false; }
};

std::unique_ptr<FolderListing> ListPath(const std::wstring& folder, std::string* failure) {
    WIN32_FIND_DATAW data{};
    const std::wstring pattern = win32::Join(folder, L"*");
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A drive's top folder has no "." and "..": when it is empty, nothing at all matches.
        if (error == ERROR_FILE_NOT_FOUND) {
            return std::make_unique<EmptyListing>();
        }
        Fail(failure, error);
        return nullptr;
    }
    return std::make_unique<Win32Listing>(find, data);
}

// The times and the file system a file system type name stands for.
TimeRange RangeOfFileSystem(const wchar_t* name) {
    if (std::wcscmp(name, L"FAT") == 0 || std::wcscmp(name, L"FAT32") == 0 || std::wcscmp(name, L"exFAT") == 0) {
        return {UnixSecondsToFileTime(315532800LL), UnixSecondsToFileTime(4354819199LL) + 9999999};
    }
    return {};
}

// What the volume of a folder tree is like, asked once by the first item that needs it: reparse points are never
// entered, so every folder and item reached down from one folder lies on that folder's volume, and on a share
// each question is a round trip.
class VolumeFacts {
public:
    bool ReadOnly(HANDLE item) {
        Ask(item);
        return _readOnly;
    }
    TimeRange Holdable(HANDLE item) {
        Ask(item);
        return _holdable;
    }

private:
    void Ask(HANDLE item) {
        std::call_once(_asked, [this, item] {
            DWORD flags = 0;
            wchar_t name[MAX_PATH + 1] = {};
            if (GetVolumeInformationByHandleW(item, nullptr, 0, nullptr, nullptr, &flags, name, MAX_PATH + 1)) {
                _readOnly = (flags & FILE_READ_ONLY_VOLUME) != 0;
                _holdable = RangeOfFileSystem(name);
            }
        });
    }

    std::once_flag _asked;
    bool _readOnly = false;
    TimeRange _holdable;
};

// An existing file or folder opened for its times: read and write access, else read access alone.
class Win32Item final : public ItemHandle {
public:
    Win32Item(Handle handle, bool isFolder, DWORD writeRefusal, std::shared_ptr<VolumeFacts> volume)
        : _handle(std::move(handle)), _isFolder(isFolder), _writeRefusal(writeRefusal), _volume(std::move(volume)) {}

    bool IsFolder() const override { return _isFolder; }

    std::optional<ItemTimes> GetTimes() override {
        FILETIME creation{};
        FILETIME access{};
        FILETIME write{};
        if (!GetFileTime(_handle.Get(), &creation, &access, &write)) {
            return std::nullopt;
        }
        return ItemTimes{FromFiletime(creation), FromFiletime(access), FromFiletime(write)};
    }

    IoResult SetTimes(const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite) override {
        FILETIME c{};
        FILETIME a{};
        FILETIME w{};
        const auto slot = [](const FileTime* time, FILETIME& converted) -> const FILETIME* {
            if (!time) {
                return nullptr;
            }
            converted = win32::ToFiletime(*time);
            return &converted;
        };
        if (!SetFileTime(_handle.Get(), slot(creation, c), slot(lastAccess, a), slot(lastWrite, w))) {
            return IoResult::Failed(ErrorText(GetLastError()));
        }
        return {};
    }

    // Writing times needs the write access the first open form asks for; a read-only volume refuses everyone.
    IoResult CheckWritable() override {
        if (_writeRefusal != ERROR_SUCCESS) {
            return IoResult::Failed(ErrorText(_writeRefusal));
        }
        if (_volume->ReadOnly(_handle.Get())) {
            return IoResult::Failed(ErrorText(ERROR_WRITE_PROTECT));
        }
        return {};
    }

    TimeRange HoldableTimes() override { return _volume->Holdable(_handle.Get()); }

private:
    Handle _handle;
    bool _isFolder;
    DWORD _writeRefusal; // why read and write access was refused; ERROR_SUCCESS when it was granted
    std::shared_ptr<VolumeFacts> _volume;
};

// Opens `path` for its times in the two forms, in order; never a reparse point, a device or a pipe. `volume`:
// the facts of the volume it lies on, shared with the folder it was reached from; null for its own.
std::unique_ptr<ItemHandle> OpenItemAt(const std::wstring& path, OpenAccess access, std::string* failure,
                                       std::shared_ptr<VolumeFacts> volume = nullptr) {
    if (IsReparsePoint(path)) {
        if (failure) {
            *failure = kLinkRefusal;
        }
        return nullptr;
    }
    DWORD writeRefusal = ERROR_ACCESS_DENIED;
    Handle handle;
    if (access == OpenAccess::ReadWrite) {
        handle = OpenNoFollow(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        writeRefusal = handle.Valid() ? ERROR_SUCCESS : GetLastError();
    }
    if (!handle.Valid()) {
        handle = OpenNoFollow(path, GENERIC_READ, FILE_SHARE_READ);
    }
    if (!handle.Valid()) {
        Fail(failure, GetLastError());
        return nullptr;
    }
    const EntryKind kind = KindOfHandle(handle.Get());
    if (kind != EntryKind::File && kind != EntryKind::Folder) {
        if (failure) {
            *failure = kind == EntryKind::SymbolicLink ? kLinkRefusal : "not a file";
        }
        return nullptr;
    }
    if (!volume) {
        volume = std::make_shared<VolumeFacts>();
    }
    return std::make_unique<Win32Item>(std::move(handle), kind == EntryKind::Folder, writeRefusal, std::move(volume));
}

class Win32Bytes final : public ByteSource {
public:
    Win32Bytes(Handle handle, std::uint64_t size) : _handle(std::move(handle)), _size(size) {}

    std::uint64_t Size() const override { return _size; }

    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
        std::size_t done = 0;
        auto* out = static_cast<char*>(buffer);
        while (done < count) {
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>((offset + done) & 0xFFFFFFFFu);
            at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
            DWORD read = 0;
            if (!ReadFile(_handle.Get(), out + done, chunk, &read, &at) || read == 0) {
                break;
            }
            done += read;
        }
        return done;
    }

private:
    Handle _handle;
    std::uint64_t _size;
};

// A file's bytes, opened for reading with read sharing. Windows updates access times lazily, if at all (off by
// default since Vista), so reading needs no counterpart of Linux's O_NOATIME.
std::unique_ptr<ByteSource> OpenBytesAt(const std::wstring& path) {
    if (IsReparsePoint(path)) {
        return nullptr;
    }
    Handle handle = OpenNoFollow(path, GENERIC_READ, FILE_SHARE_READ);
    LARGE_INTEGER size{};
    if (!handle.Valid() || KindOfHandle(handle.Get()) != EntryKind::File || !GetFileSizeEx(handle.Get(), &size)) {
        return nullptr;
    }
    return std::make_unique<Win32Bytes>(std::move(handle), static_cast<std::uint64_t>(size.QuadPart));
}

// The text of a long path up to its last backslash; empty at a drive root or share root.
std::wstring ParentOfLongPath(const std::wstring& path) {
    std::wstring plain = win32::WithoutLongPrefix(path);
    while (!plain.empty() && plain.back() == L'\\') {
        plain.pop_back();
    }
    const bool share = plain.rfind(L"\\\\", 0) == 0;
    const std::size_t rootEnd = share ? plain.find(L'\\', plain.find(L'\\', 2) + 1) : plain.find(L'\\');
    const std::size_t slash = plain.find_last_of(L'\\');
    if (rootEnd == std::wstring::npos || slash == std::wstring::npos || slash < rootEnd) {
        return {};
    }
    // A drive's top folder keeps its backslash ("C:\"); a share's is named without one.
    const std::wstring parent = plain.substr(0, slash == rootEnd && !share ? slash + 1 : slash);
    return share ? L"\\\\?\\UNC\\" + parent.substr(2) : L"\\\\?\\" + parent;
}

class Win32Folder final : public FolderHandle {
public:
    Win32Folder(Handle handle, std::wstring path, std::shared_ptr<VolumeFacts> volume)
        : _handle(std::move(handle)), _path(std::move(path)), _volume(std::move(volume)) {}

    std::unique_ptr<FolderListing> List(std::string* failure) override { return ListPath(_path, failure); }

    std::unique_ptr<FolderHandle> OpenFolder(const std::string& name, std::string* failure) override {
        // The folder above may lie on another volume (this one mounted there); one below never does.
        return Open(PathOf(name), failure, name == ".." ? nullptr : _volume);
    }

    std::unique_ptr<ItemHandle> OpenItem(const std::string& name, OpenAccess access, std::string* failure) override {
        return OpenItemAt(PathOf(name), access, failure, name == ".." ? nullptr : _volume);
    }

    std::unique_ptr<ItemHandle> OpenSelf(std::string* failure) override {
        return OpenItemAt(_path, OpenAccess::ReadWrite, failure, _volume);
    }

    std::unique_ptr<ByteSource> OpenBytes(const std::string& name) override { return OpenBytesAt(PathOf(name)); }

    // A drive's or a share's top folder. A folder mounted inside another volume is a reparse point there and is
    // never entered, so it cannot be reached from below.
    bool IsVolumeTop() override { return ParentOfLongPath(_path).empty(); }

    std::unique_ptr<FolderHandle> OpenParent() override {
        const std::wstring parent = ParentOfLongPath(_path);
        return parent.empty() ? nullptr : Open(parent, nullptr);
    }

    // Only a remote file system answers the question of its protocol.
    bool IsOnNetwork() override {
        FILE_REMOTE_PROTOCOL_INFO info{};
        return GetFileInformationByHandleEx(_handle.Get(), FileRemoteProtocolInfo, &info, sizeof info) != 0;
    }

    std::unique_ptr<FolderLock> TryLock(LockMode mode) override { return TryLockFolderFile(Identity(), mode); }

    std::optional<FolderIdentity> Identity() override {
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(_handle.Get(), &info)) {
            return std::nullopt;
        }
        return FolderIdentity{info.dwVolumeSerialNumber,
                              (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    }

    std::optional<std::string> RealPath() override {
        std::wstring path(32768, L'\0');
        const DWORD length = GetFinalPathNameByHandleW(_handle.Get(), path.data(), static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0 || length >= path.size()) {
            return std::nullopt;
        }
        path.resize(length);
        return win32::Utf8(win32::WithoutLongPrefix(path));
    }

    // The folder at a long path, held open; a reparse point or a file is refused. `volume` as for OpenItemAt.
    static std::unique_ptr<FolderHandle> Open(const std::wstring& path, std::string* failure,
                                              std::shared_ptr<VolumeFacts> volume = nullptr) {
        if (IsReparsePoint(path)) {
            Fail(failure, ERROR_DIRECTORY);
            return nullptr;
        }
        Handle handle = OpenNoFollow(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE);
        if (!handle.Valid()) {
            Fail(failure, GetLastError());
            return nullptr;
        }
        if (KindOfHandle(handle.Get()) != EntryKind::Folder) {
            Fail(failure, ERROR_DIRECTORY);
            return nullptr;
        }
        if (!volume) {
            volume = std::make_shared<VolumeFacts>();
        }
        return std::make_unique<Win32Folder>(std::move(handle), path, std::move(volume));
    }

private:
    // "." and ".." mean this folder and the one above, as a relative open means them on POSIX; a "\\?\" path
    // would take them as names.
    std::wstring PathOf(const std::string& name) const {
        if (name == ".") {
            return _path;
        }
        if (name == "..") {
            const std::wstring parent = ParentOfLongPath(_path);
            return parent.empty() ? _path : parent;
        }
        return win32::Join(_path, win32::Wide(name));
    }

    Handle _handle;
    std::wstring _path;
    std::shared_ptr<VolumeFacts> _volume;
};

bool Unusable(const std::string& path) {
    return path.empty() || path.find('\0') != std::string::npos;
}

class Win32FileSystem final : public FileSystem {
public:
    std::unique_ptr<FolderListing> OpenListing(const std::string& folder) override {
        auto handle = OpenFolder(folder, nullptr);
        return handle ? handle->List(nullptr) : nullptr;
    }

    std::unique_ptr<FolderHandle> OpenFolder(const std::string& path, std::string* failure) override {
        if (Unusable(path)) {
            Fail(failure, ERROR_PATH_NOT_FOUND);
            return nullptr;
        }
        return Win32Folder::Open(win32::LongPath(path), failure);
    }

    // The folders on the way are resolved as any path is; only the last name is never followed.
    std::unique_ptr<ItemHandle> Open(const std::string& path, OpenAccess access) override {
        return Unusable(path) ? nullptr : OpenItemAt(win32::LongPath(path), access, nullptr);
    }

    std::unique_ptr<ByteSource> OpenBytes(const std::string& path) override {
        return Unusable(path) ? nullptr : OpenBytesAt(win32::LongPath(path));
    }

    bool CanSetCreationTime() const override { return true; }
};

} // namespace

FileSystem& SystemFileSystem() {
    static Win32FileSystem fs;
    return fs;
}

} // namespace quivet
