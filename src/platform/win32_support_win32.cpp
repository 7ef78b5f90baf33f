// The shared Win32 helpers: text at the boundary, long paths, error texts, file times, private security.
#include "platform/win32_support.h"

#include <sddl.h>

#include <vector>

namespace quivet::win32 {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
// Device paths such as "\\.\COM1" are never resolved or prefixed.
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Asks GetFullPathNameW for the size, then fills a buffer of that size; success shows as a
// returned length below the buffer size, which excludes the terminator.
std::wstring FullPath(const std::wstring& path) {
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    for (int attempt = 0; size != 0 && attempt < 4; ++attempt) {
        std::wstring full(size, L'\0');
        const DWORD written = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
        if (written < size) {
            full.resize(written);
            return full;
        }
        // When the second call reports more room than the first did, the call is repeated with the
        // new size, up to four attempts.
        size = written;
    }
    // If the size query fails or the attempts run out, the path comes back unchanged.
    return path;
}

} // namespace

std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    // The first call only measures; a failure returns 0, which yields an empty string.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    }
    return wide;
}

std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    // The same measure-then-fill pattern as Wide, in the other direction.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                            nullptr);
    }
    return utf8;
}

std::wstring LongPath(const std::string& path) {
    std::wstring wide = Wide(path);
    // These are returned exactly as given, with no slash conversion and no resolution.
    if (StartsWith(wide, kLongPrefix) || StartsWith(wide, kDevicePrefix)) {
        return wide;
    }
    for (wchar_t& c : wide) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    // An empty path stands for ".", which resolves to the current folder.
    const std::wstring full = FullPath(wide.empty() ? std::wstring(L".") : wide);
    if (StartsWith(full, kDevicePrefix) || StartsWith(full, kLongPrefix)) {
        return full;
    }
    // A share "\\s\x" becomes "\\?\UNC\s\x"; a drive path "C:\x" becomes "\\?\C:\x".
    if (StartsWith(full, L"\\\\")) {
        return std::wstring(kLongUncPrefix) + full.substr(2);
    }
    return std::wstring(kLongPrefix) + full;
}

std::wstring Join(const std::wstring& folder, std::wstring_view name) {
    std::wstring joined = folder;
    if (joined.empty() || joined.back() != L'\\') {
        joined += L'\\';
    }
    joined += name;
    return joined;
}

// "\\?\C:\a" becomes "C:\a"; a path without either prefix is returned unchanged.
std::wstring WithoutLongPrefix(std::wstring_view path) {
    if (StartsWith(path, kLongUncPrefix)) {
        return L"\\\\" + std::wstring(path.substr(kLongUncPrefix.size()));
    }
    if (StartsWith(path, kLongPrefix)) {
        return std::wstring(path.substr(kLongPrefix.size()));
    }
    return std::wstring(path);
}

std::string ErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length != 0 && buffer ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    // Besides the line break, spaces and the ASCII full stop, U+3002 is also trimmed, the
    // ideographic full stop that ends system messages in Japanese.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                             text.back() == L'.' || text.back() == L'\x3002')) {
        text.pop_back();
    }
    // An empty or missing message falls back to "error " followed by the code.
    return text.empty() ? "error " + std::to_string(error) : Utf8(text);
}

FileTime FromFiletime(const FILETIME& time) {
    // The high DWORD is shifted up 32 bits and ORed with the low one.
    return (static_cast<FileTime>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Splits the value back into its low and high 32 bits, the inverse of FromFiletime.
FILETIME ToFiletime(FileTime time) {
    FILETIME converted;
    converted.dwLowDateTime = static_cast<DWORD>(time & 0xFFFFFFFFu);
    converted.dwHighDateTime = static_cast<DWORD>(time >> 32);
    return converted;
}

// If any step fails, _descriptor stays null and Attributes() returns nullptr, so the objects are
// created with the rights inherited from their folder.
PrivateSecurity::PrivateSecurity() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return;
    }
    DWORD size = 0;
    // Called with no buffer only to learn the size the user entry needs.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    wchar_t* sid = nullptr;
    if (size != 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) {
        // Protected (no inherited entries), full access for the user alone, passed on to what a folder holds.
        const std::wstring sddl = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")";
        if (ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &_descriptor,
                                                                 nullptr)) {
            // The attributes are filled only once a descriptor exists, and the handles made with
            // them are not inherited.
            _attributes.nLength = sizeof _attributes;
            _attributes.lpSecurityDescriptor = _descriptor;
            _attributes.bInheritHandle = FALSE;
        }
        // The SID string and the token are released here; the descriptor stays until the
        // destructor.
        LocalFree(sid);
    }
    CloseHandle(token);
}

PrivateSecurity::~PrivateSecurity() {
    // The descriptor came from ConvertStringSecurityDescriptorToSecurityDescriptorW, which
    // allocates with LocalAlloc, so LocalFree releases it.
    if (_descriptor) {
        LocalFree(_descriptor);
    }
}

} // namespace quivet::win32
