// Win32 file system: listings with FindFirstFileExW, times through CreateFileW handles with backup semantics,
// never following a reparse point (symbolic link, junction or any other).
#include "platform/file_system.h"

#include "platform/wide_path_win32.h"

namespace quivet {
namespace {

using win32::Handle;
using win32::JoinLong;
using win32::LongPath;
using win32::SystemMessage;

FileTime FromFiletime(const FILETIME& ft) {
    return (static_cast<FileTime>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME ToFiletime(FileTime t) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFFULL);
    ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
    return ft;
}

EntryKind KindOf(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        return EntryKind::SymbolicLink;
    }
    if (attributes & FILE_ATTRIBUTE_DEVICE) {
        return EntryKind::Other;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::File;
}

void Fail(std::string* failure, DWORD error) {
    if (failure) {
        *failure = SystemMessage(error);
    }
}

class Win32Listing final : public FolderListing {
public:
    // An invalid `find` is an empty listing.
    Win32Listing(HANDLE find, const WIN32_FIND_DATAW& first)
        : _find(find), _data(first), _done(find == INVALID_HANDLE_VALUE) {}
    ~Win32Listing() override {
        if (_find != INVALID_HANDLE_VALUE) {
            FindClose(_find);
        }
    }
    Win32Listing(const Win32Listing&) = delete;
    Win32Listing& operator=(const Win32Listing&) = delete;

    bool Next(FolderEntry& entry) override {
        while (!_done) {
            const WIN32_FIND_DATAW data = _data;
            _done = !FindNextFileW(_find, &_data);
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            entry.name = win32::Narrow(name);
            entry.kind = KindOf(data.dwFileAttributes);
            entry.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
            entry.system = (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
            entry.size =
                static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
            entry.lastWrite = FromFiletime(data.ftLastWriteTime);
            // NTFS updates a folder's index lazily (a file open for writing, a second hard link): the time
            // read through a handle is the one to trust.
            entry.lastWriteIsExact = false;
            return true;
        }
        return false;
    }

private:
    HANDLE _find;
    WIN32_FIND_DATAW _data;
    bool _done;
};

std::unique_ptr<FolderListing> ListLong(const std::wstring& folder, std::string* failure) {
    if (folder.empty()) {
        Fail(failure, ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileExW(JoinLong(folder, "*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A drive root has no "." or "..": when it is empty, nothing at all is found.
        if (error == ERROR_FILE_NOT_FOUND) {
            return std::make_unique<Win32Listing>(INVALID_HANDLE_VALUE, data);
        }
        Fail(failure, error);
        return nullptr;
    }
    return std::make_unique<Win32Listing>(find, data);
}

constexpr DWORD kOpenFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

// Asked by name before opening as well as of the open handle: Wine opens a host symbolic link's target even
// when told not to, though its attributes say what it is.
bool NamesReparsePoint(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

constexpr const char* kLinkRefused = "is a symbolic link or junction (not followed)";

HANDLE OpenLong(const std::wstring& path, DWORD access, DWORD share) {
    return CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, kOpenFlags, nullptr);
}

// The widest range each file system can store; NTFS holds every file time.
TimeRange RangeOfVolume(HANDLE h) {
    wchar_t name[MAX_PATH + 1] = {};
    if (!GetVolumeInformationByHandleW(h, nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH + 1)) {
        return {};
    }
    const std::wstring fs = name;
    if (fs == L"FAT" || fs == L"FAT32" || fs == L"exFAT") {
        // 1980-01-01 to 2107-12-31 23:59:59, local time on the volume; taken as UTC here.
        return {119600064000000000ULL, 159992927990000000ULL + 9999999};
    }
    return {};
}

// An existing file or folder opened for its times, read and write access first, read access when refused.
class Win32Item final : public ItemHandle {
public:
    Win32Item(HANDLE h, bool isFolder, DWORD writeRefusal) : _h(h), _isFolder(isFolder), _writeRefusal(writeRefusal) {}

    bool IsFolder() const override { return _isFolder; }

    std::optional<ItemTimes> GetTimes() override {
        FILETIME creation{};
        FILETIME access{};
        FILETIME write{};
        if (!GetFileTime(_h.Get(), &creation, &access, &write)) {
            return std::nullopt;
        }
        return ItemTimes{FromFiletime(creation), FromFiletime(access), FromFiletime(write)};
    }

    IoResult SetTimes(const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite) override {
        if (!creation && !lastAccess && !lastWrite) {
            return {};
        }
        FILETIME c{};
        FILETIME a{};
        FILETIME w{};
        if (creation) {
            c = ToFiletime(*creation);
        }
        if (lastAccess) {
            a = ToFiletime(*lastAccess);
        }
        if (lastWrite) {
            w = ToFiletime(*lastWrite);
        }
        if (!SetFileTime(_h.Get(), creation ? &c : nullptr, lastAccess ? &a : nullptr, lastWrite ? &w : nullptr)) {
            return IoResult::Failed(SystemMessage(GetLastError()));
        }
        return {};
    }

    // Opened for reading only: the refusal of the write access is what a real run would meet.
    IoResult CheckWritable() override {
        return _writeRefusal == 0 ? IoResult{} : IoResult::Failed(SystemMessage(_writeRefusal));
    }

    TimeRange HoldableTimes() override { return RangeOfVolume(_h.Get()); }

private:
    Handle _h;
    bool _isFolder;
    DWORD _writeRefusal;
};

// Opens `path` for its times without following a reparse point at its end; nullptr with the reason otherwise.
std::unique_ptr<ItemHandle> OpenItemLong(const std::wstring& path, OpenAccess access, std::string* failure) {
    if (path.empty()) {
        Fail(failure, ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    if (NamesReparsePoint(path)) {
        if (failure) {
            *failure = kLinkRefused;
        }
        return nullptr;
    }
    DWORD writeRefusal = ERROR_ACCESS_DENIED;
    HANDLE h = INVALID_HANDLE_VALUE;
    if (access == OpenAccess::ReadWrite) {
        h = OpenLong(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        writeRefusal = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    }
    if (h == INVALID_HANDLE_VALUE) {
        h = OpenLong(path, GENERIC_READ, FILE_SHARE_READ);
    }
    if (h == INVALID_HANDLE_VALUE) {
        Fail(failure, GetLastError());
        return nullptr;
    }
    Handle opened(h);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info)) {
        Fail(failure, GetLastError());
        return nullptr;
    }
    const EntryKind kind = KindOf(info.dwFileAttributes);
    if (kind != EntryKind::File && kind != EntryKind::Folder) {
        if (failure) {
            *failure = kind == EntryKind::SymbolicLink ? kLinkRefused : "not a file";
        }
        return nullptr;
    }
    return std::make_unique<Win32Item>(opened.Release(), kind == EntryKind::Folder, writeRefusal);
}

class Win32Bytes final : public ByteSource {
public:
    Win32Bytes(HANDLE h, std::uint64_t size) : _h(h), _size(size) {}

    std::uint64_t Size() const override { return _size; }

    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
        std::size_t done = 0;
        auto* out = static_cast<char*>(buffer);
        while (done < count) {
            OVERLAPPED at{};
            const std::uint64_t position = offset + done;
            at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFULL);
            at.OffsetHigh = static_cast<DWORD>(position >> 32);
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
            DWORD read = 0;
            if (!ReadFile(_h.Get(), out + done, chunk, &read, &at) || read == 0) {
                break;
            }
            done += read;
        }
        return done;
    }

private:
    Handle _h;
    std::uint64_t _size;
};

std::unique_ptr<ByteSource> OpenBytesLong(const std::wstring& path) {
    if (path.empty() || NamesReparsePoint(path)) {
        return nullptr;
    }
    Handle h(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h.Valid() || GetFileType(h.Get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(h.Get(), &info) ||
        KindOf(info.dwFileAttributes) != EntryKind::File) {
        return nullptr;
    }
    const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return std::make_unique<Win32Bytes>(h.Release(), size);
}

// The text before the last "\" of a long path; empty when there is none left to take.
std::wstring ParentOf(const std::wstring& path) {
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == L'\\') {
        --end;
    }
    const std::size_t slash = path.find_last_of(L'\\', end == 0 ? 0 : end - 1);
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A path without its long-path prefix and with a trailing "\\", for comparing folders as the system names them.
std::wstring WithoutPrefix(const std::wstring& path) {
    std::wstring text = win32::Wide(win32::ShortForm(path));
    if (text.empty() || text.back() != L'\\') {
        text += L'\\';
    }
    return text;
}

class GrantedLock final : public FolderLock {};

// An open folder. The handle is held without delete sharing, so neither this folder nor any folder above it can
// be renamed, moved or replaced while the run stands in it: its path keeps naming this very folder, and its
// entries are reached by that path plus their names, each opened without following a reparse point.
class Win32Folder final : public FolderHandle {
public:
    Win32Folder(HANDLE h, std::wstring path) : _h(h), _path(std::move(path)) {}

    std::unique_ptr<FolderListing> List(std::string* failure) override { return ListLong(_path, failure); }

    std::unique_ptr<FolderHandle> OpenFolder(const std::string& name, std::string* failure) override {
        return OpenFolderLong(JoinLong(_path, name), failure);
    }

    std::unique_ptr<ItemHandle> OpenItem(const std::string& name, OpenAccess access, std::string* failure) override {
        return OpenItemLong(JoinLong(_path, name), access, failure);
    }

    std::unique_ptr<ItemHandle> OpenSelf(std::string* failure) override {
        return OpenItemLong(_path, OpenAccess::ReadWrite, failure);
    }

    std::unique_ptr<ByteSource> OpenBytes(const std::string& name) override {
        return OpenBytesLong(JoinLong(_path, name));
    }

    // A drive root, a share's root or a volume mounted on a folder.
    bool IsVolumeTop() override {
        const std::wstring self = WithoutPrefix(_path);
        std::wstring volume(32768, L'\0');
        if (!GetVolumePathNameW(_path.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) {
            return ParentOf(self).empty();
        }
        volume.resize(wcslen(volume.c_str()));
        return CompareStringOrdinal(WithoutPrefix(volume).c_str(), -1, self.c_str(), -1, TRUE) == CSTR_EQUAL;
    }

    std::unique_ptr<FolderHandle> OpenParent() override {
        if (IsVolumeTop()) {
            return nullptr;
        }
        return OpenFolderLong(ParentOf(_path), nullptr);
    }

    // Windows gives folders no advisory locks that other runs could see without also blocking Explorer and
    // every other reader of the folder; the request is granted.
    std::unique_ptr<FolderLock> TryLock(LockMode) override { return std::make_unique<GrantedLock>(); }

    static std::unique_ptr<FolderHandle> OpenFolderLong(std::wstring path, std::string* failure) {
        if (path.empty()) {
            Fail(failure, ERROR_PATH_NOT_FOUND);
            return nullptr;
        }
        // A drive root keeps its "\"; any other folder loses a trailing one.
        while (path.size() > 7 && path.back() == L'\\' && path[path.size() - 2] != L':') {
            path.pop_back();
        }
        if (NamesReparsePoint(path)) {
            Fail(failure, ERROR_DIRECTORY);
            return nullptr;
        }
        Handle h(OpenLong(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!h.Valid() || !GetFileInformationByHandle(h.Get(), &info)) {
            Fail(failure, GetLastError());
            return nullptr;
        }
        if (KindOf(info.dwFileAttributes) != EntryKind::Folder) {
            Fail(failure, ERROR_DIRECTORY);
            return nullptr;
        }
        return std::make_unique<Win32Folder>(h.Release(), std::move(path));
    }

private:
    Handle _h;
    std::wstring _path;
};

class Win32FileSystem final : public FileSystem {
public:
    std::unique_ptr<FolderListing> OpenListing(const std::string& folder) override {
        return ListLong(LongPath(folder), nullptr);
    }

    std::unique_ptr<FolderHandle> OpenFolder(const std::string& path, std::string* failure) override {
        return Win32Folder::OpenFolderLong(LongPath(path), failure);
    }

    std::unique_ptr<ItemHandle> Open(const std::string& path, OpenAccess access) override {
        return OpenItemLong(LongPath(path), access, nullptr);
    }

    std::unique_ptr<ByteSource> OpenBytes(const std::string& path) override { return OpenBytesLong(LongPath(path)); }

    bool CanSetCreationTime() const override { return true; }
};

} // namespace

FileSystem& SystemFileSystem() {
    static Win32FileSystem fs;
    return fs;
}

} // namespace quivet
