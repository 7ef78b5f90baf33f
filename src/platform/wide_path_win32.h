// UTF-16 text and long paths for the Win32 calls of the platform layer; included by *_win32.cpp only.
#pragma once

#include <windows.h>

#include <string>

namespace quivet::win32 {

// UTF-8 to UTF-16 and back, never through the ANSI code page.
std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);

// `path` made absolute, with the "\\?\" prefix (or "\\?\UNC\") so that paths beyond MAX_PATH work;
// "/" is taken as "\". Empty when the path cannot be made absolute.
std::wstring LongPath(const std::string& path);
// `folder` (a long path) joined with `name`.
std::wstring JoinLong(const std::wstring& folder, const std::string& name);
// A long path without its prefix, as the user writes it.
std::string ShortForm(const std::wstring& longPath);

// The system's words for an error code, without the trailing period and line break.
std::string SystemMessage(DWORD error);

// A handle closed when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : _h(h) {}
    ~Handle() { Reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return _h; }
    bool Valid() const { return _h != INVALID_HANDLE_VALUE && _h != nullptr; }
    // Gives the handle up to a new owner.
    HANDLE Release() {
        const HANDLE h = _h;
        _h = INVALID_HANDLE_VALUE;
        return h;
    }
    void Reset() {
        if (Valid()) {
            CloseHandle(_h);
        }
        _h = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE _h;
};

} // namespace quivet::win32
