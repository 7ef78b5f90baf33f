// What the Win32 halves of the platform layer share: UTF-8 and UTF-16 at the system's boundary, long paths,
// the system's words for an error, file times and owned handles. Included by *_win32.cpp files only.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/file_system.h"

#include <string>
#include <string_view>

namespace quivet::win32 {

// UTF-8 to UTF-16 and back; what is not well-formed becomes U+FFFD.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// `path` made absolute ("." and ".." resolved, "/" made "\") with the "\\?\" prefix ("\\?\UNC\" for a share),
// so that no length limit applies; device paths ("\\.\") and paths that already carry the prefix stay as
// they are.
std::wstring LongPath(const std::string& path);
// `folder` (a long path) and `name` joined by one backslash.
std::wstring Join(const std::wstring& folder, std::wstring_view name);
// The long path without its "\\?\" prefix, as users write it ("\\?\UNC\s\x" is "\\s\x").
std::wstring WithoutLongPrefix(std::wstring_view path);

// The system's message for a Win32 error code, without the final full stop and line break.
std::string ErrorText(DWORD error);

FileTime FromFiletime(const FILETIME& time);
FILETIME ToFiletime(FileTime time);

// Closes its handle when it goes; invalid when empty.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : _handle(handle) {}
    ~Handle() { Reset(); }
    Handle(Handle&& other) noexcept : _handle(other.Release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = other.Release();
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool Valid() const { return _handle != INVALID_HANDLE_VALUE && _handle != nullptr; }
    HANDLE Get() const { return _handle; }
    HANDLE Release() {
        HANDLE handle = _handle;
        _handle = INVALID_HANDLE_VALUE;
        return handle;
    }
    void Reset() {
        if (Valid()) {
            CloseHandle(_handle);
        }
        _handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE _handle = INVALID_HANDLE_VALUE;
};

// A security descriptor whose only entry gives the user running the program full access, inheritance from the
// folder above cut: the private files and folders. Falls back to no descriptor (the folder's inherited rights)
// where the user's identity cannot be read.
class PrivateSecurity {
public:
    PrivateSecurity();
    ~PrivateSecurity();
    PrivateSecurity(const PrivateSecurity&) = delete;
    PrivateSecurity& operator=(const PrivateSecurity&) = delete;
    SECURITY_ATTRIBUTES* Attributes() { return _descriptor ? &_attributes : nullptr; }

private:
    PSECURITY_DESCRIPTOR _descriptor = nullptr;
    SECURITY_ATTRIBUTES _attributes{};
};

} // namespace quivet::win32
