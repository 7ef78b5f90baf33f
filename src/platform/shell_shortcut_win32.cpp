// Shortcuts through IShellLinkW and IPersistFile; advertised shortcuts through msi.dll, looked up once.
#include "platform/shell_shortcut.h"

#include "platform/wide_path_win32.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

namespace quivet {
namespace {

// The two installer calls, found in msi.dll at the first use; both null when the library or either is missing.
struct Installer {
    using ShortcutTarget = UINT(WINAPI*)(LPCWSTR, LPWSTR, LPWSTR, LPWSTR);
    using ComponentPath = int(WINAPI*)(LPCWSTR, LPCWSTR, LPWSTR, DWORD*);
    ShortcutTarget shortcutTarget = nullptr;
    ComponentPath componentPath = nullptr;

    // GetModuleHandleW avoids loading msi.dll twice. loadedHere records whether this constructor
    // took a reference, so only that reference is freed when a call is missing. When both calls
    // are found, the library stays loaded.
    Installer() {
        HMODULE msi = GetModuleHandleW(L"msi.dll");
        const bool loadedHere = !msi;
        if (!msi) {
            msi = LoadLibraryW(L"msi.dll");
        }
        if (!msi) {
            return;
        }
        shortcutTarget =
            reinterpret_cast<ShortcutTarget>(reinterpret_cast<void*>(GetProcAddress(msi, "MsiGetShortcutTargetW")));
        componentPath =
            reinterpret_cast<ComponentPath>(reinterpret_cast<void*>(GetProcAddress(msi, "MsiGetComponentPathW")));
        if ((!shortcutTarget || !componentPath) && loadedHere) {
            FreeLibrary(msi);
        }
        // Both are nulled together, so callers need test only shortcutTarget.
        if (!shortcutTarget || !componentPath) {
            shortcutTarget = nullptr;
            componentPath = nullptr;
        }
    }
};

constexpr int kInstalledLocally = 3; // INSTALLSTATE_LOCAL
constexpr int kMaxFeatureChars = 38; // MAX_FEATURE_CHARS

// The installed component's path of an advertised shortcut; empty for any other shortcut.
std::wstring AdvertisedTarget(const std::wstring& path) {
    // The lookup runs once, on the first call.
    static const Installer installer;
    if (!installer.shortcutTarget) {
        return {};
    }
    // Product and component are 38-character GUID strings plus a NUL.
    wchar_t product[39] = {};
    wchar_t feature[kMaxFeatureChars + 1] = {};
    wchar_t component[39] = {};
    // A shortcut that is not advertised fails here and gives empty text.
    if (installer.shortcutTarget(path.c_str(), product, feature, component) != ERROR_SUCCESS) {
        return {};
    }
    wchar_t target[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH + 1;
    // The call returns an install state, not an error code. Only a locally installed component's
    // path is used; any other state leaves the IShellLinkW target in force.
    return installer.componentPath(product, component, target, &size) == kInstalledLocally ? target : L"";
}

// COM for the calling thread for as long as one resolution takes.
class ComScope {
public:
    // If COM is already set up differently on this thread, the call fails and no CoUninitialize
    // follows. S_FALSE counts as success and is balanced by CoUninitialize.
    ComScope() : _initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (_initialised) {
            CoUninitialize();
        }
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool _initialised;
};

// The chain below may stop before either pointer is set, so null is allowed.
template <typename T> void Release(T* object) {
    if (object) {
        object->Release();
    }
}

} // namespace

std::optional<ShellShortcut> ResolveWithShell(const std::string& path) {
    const std::wstring wide = win32::LongPath(path);
    if (wide.empty()) {
        return std::nullopt;
    }
    const ComScope com;
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    std::optional<ShellShortcut> result;
    // Each step runs only if the one before succeeded; otherwise result stays nullopt.
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(wide.c_str(), STGM_READ))) {
        wchar_t target[MAX_PATH + 1] = {};
        wchar_t directory[MAX_PATH + 1] = {};
        wchar_t arguments[MAX_PATH + 1] = {};
        // The buffers start zeroed and the results are not checked, so a failed query leaves an
        // empty string. SLGP_UNCPRIORITY prefers a UNC form of the target.
        link->GetPath(target, MAX_PATH + 1, nullptr, SLGP_UNCPRIORITY);
        link->GetWorkingDirectory(directory, MAX_PATH + 1);
        link->GetArguments(arguments, MAX_PATH + 1);
        // An advertised shortcut's installed component path takes the place of the shell's target.
        const std::wstring advertised = AdvertisedTarget(wide);
        result = ShellShortcut{win32::Narrow(advertised.empty() ? target : advertised), win32::Narrow(directory),
                               win32::Narrow(arguments)};
    }
    // Both are released while com is alive; its destructor runs only after the return.
    Release(file);
    Release(link);
    return result;
}

} // namespace quivet
