// Lock files in the user's temporary folder (%TEMP%\quivet-locks): a byte-range lock (LockFileEx) cannot be
// taken on a folder itself.
#include "platform/lock_files.h"
#include "platform/win32_support.h"

#include <cwchar>
#include <string>

namespace quivet {
namespace {

using win32::Handle;

// The system lets the lock go when the run ends, however it ends.
class Win32Lock final : public FolderLock {
public:
    explicit Win32Lock(Handle file) : _file(std::move(file)) {}

private:
    Handle _file;
};

std::wstring LockFilePath(const FolderIdentity& identity) {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) {
        return {};
    }
    wchar_t name[80] = {};
    swprintf(name, 80, L"%08lx-%016llx.lock", static_cast<unsigned long>(identity.device),
             static_cast<unsigned long long>(identity.inode));
    const std::wstring folderOfLocks = std::wstring(temp) + L"quivet-locks";
    CreateDirectoryW(folderOfLocks.c_str(), nullptr);
    return folderOfLocks + L"\\" + name;
}

} // namespace

std::unique_ptr<FolderLock> TryLockFolderFile(const std::optional<FolderIdentity>& identity, LockMode mode) {
    const std::wstring path = identity ? LockFilePath(*identity) : std::wstring();
    // The lock files stay (empty) so that no run can remove one another holds.
    Handle file(path.empty()
                    ? INVALID_HANDLE_VALUE
                    : CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        return std::make_unique<Win32Lock>(Handle());
    }
    OVERLAPPED whole{};
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (mode == LockMode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (!LockFileEx(file.Get(), flags, 0, 1, 0, &whole)) {
        return GetLastError() == ERROR_LOCK_VIOLATION ? nullptr : std::make_unique<Win32Lock>(Handle());
    }
    return std::make_unique<Win32Lock>(std::move(file));
}

} // namespace quivet
