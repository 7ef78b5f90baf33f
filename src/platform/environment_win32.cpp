// Windows environment values read as UTF-16, never through the ANSI code page.
#include "platform/environment.h"
#include "platform/win32_support.h"

namespace quivet {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const std::wstring wideName = win32::Wide(name);
    SetLastError(ERROR_SUCCESS);
    DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) {
        // Unset, or set to the empty text.
        return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional<std::string>("");
    }
    std::wstring value(size, L'\0');
    size = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    value.resize(size < value.size() ? size : 0);
    return win32::Utf8(value);
}

} // namespace quivet
