// UTF-16 conversions, long paths and system messages for the Win32 calls.
#include "platform/wide_path_win32.h"

#include "platform/text_codec.h"

namespace quivet::win32 {
namespace {

// The long prefixes that lift the MAX_PATH limit; the UNC form stands in for the two leading
// backslashes of a share.
constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

// Goes through Utf8ToUtf16, so malformed UTF-8 becomes U+FFFD; the copy relies on wchar_t holding
// one UTF-16 unit, as it does on Windows.
std::wstring Wide(const std::string& text) {
    const std::u16string wide = Utf8ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

std::string Narrow(const std::wstring& text) {
    return Utf16ToUtf8(std::u16string(text.begin(), text.end()));
}

std::wstring LongPath(const std::string& path) {
    std::wstring wide = Wide(path);
    // An empty path, or one with an embedded NUL that would cut the C string handed to
    // GetFullPathNameW, gives an empty result.
    if (wide.empty() || wide.find(L'\0') != std::wstring::npos) {
        return {};
    }
    for (auto& c : wide) {
        c = c == L'/' ? L'\\' : c;
    }
    // A path that is already prefixed is returned after the slash conversion, without resolving
    // "." or "..".
    if (StartsWith(wide, kLongPrefix)) {
        return wide;
    }
    // GetFullPathNameW resolves "." and ".." by text and takes relative paths from the current folder.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return {};
    }
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // The first call's count includes the terminator and the second returns the length without it,
    // so success means written < needed: "C:\a" needs 5 and writes 4.
    if (written == 0 || written >= needed) {
        return {};
    }
    full.resize(written);
    // "\\server\share\x" becomes "\\?\UNC\server\share\x"; "C:\x" becomes "\\?\C:\x".
    if (StartsWith(full, L"\\\\")) {
        return std::wstring(kLongUncPrefix) + full.substr(2);
    }
    return std::wstring(kLongPrefix) + full;
}

std::wstring JoinLong(const std::wstring& folder, const std::string& name) {
    std::wstring joined = folder;
    // A backslash is added only when the folder does not already end in one.
    if (joined.empty() || joined.back() != L'\\') {
        joined += L'\\';
    }
    return joined + Wide(name);
}

std::string ShortForm(const std::wstring& longPath) {
    if (StartsWith(longPath, kLongUncPrefix)) {
        // The reverse of LongPath's prefixing: "\\?\UNC\server\share" becomes "\\server\share".
        return "\\\\" + Narrow(longPath.substr(kLongUncPrefix.size()));
    }
    if (StartsWith(longPath, kLongPrefix)) {
        return Narrow(longPath.substr(kLongPrefix.size()));
    }
    return Narrow(longPath);
}

std::string SystemMessage(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When the system has no text for the code, the number itself is reported.
    if (length == 0 || !buffer) {
        return "system error " + std::to_string(error);
    }
    std::wstring text(buffer, length);
    // FormatMessageW allocated the buffer, so it is released with LocalFree once copied.
    LocalFree(buffer);
    // System messages end in a period and a line break; these are stripped so that the text can be
    // embedded in a longer line.
    while (!text.empty() &&
           (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.')) {
        text.pop_back();
    }
    return Narrow(text);
}

} // namespace quivet::win32
