// Shortcuts made and read by the Windows shell.
#include "files/shell_link.h"
#include "platform/shell_shortcut.h"
#include "platform/wide_path_win32.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

namespace quivet::test {
namespace {

using win32::LongPath;

// A ".lnk" at `link` to `target`, saved by the shell itself.
bool SaveShortcut(const std::string& link, const std::string& target) {
    // S_FALSE also counts as SUCCEEDED, so CoUninitialize runs exactly when this call needs
    // pairing.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    IShellLinkW* shell = nullptr;
    IPersistFile* file = nullptr;
    const std::wstring wideTarget = win32::Wide(target);
    // The && chain stops at the first failing step and leaves later pointers null. Only the
    // interfaces actually obtained are released below.
    const bool saved = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                                  reinterpret_cast<void**>(&shell))) &&
                       SUCCEEDED(shell->SetPath(wideTarget.c_str())) &&
                       SUCCEEDED(shell->SetWorkingDirectory(wideTarget.c_str())) &&
                       SUCCEEDED(shell->SetArguments(L"--trial")) &&
                       SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                       SUCCEEDED(file->Save(win32::Wide(link).c_str(), TRUE));
    if (file) {
        file->Release();
    }
    if (shell) {
        shell->Release();
    }
    // This runs after both Release calls, so no interface outlives the COM initialisation.
    if (com) {
        CoUninitialize();
    }
    return saved;
}

// An ASCII target: Wine (8.0) hands back a non-ASCII target through the ANSI code page ("??"), Windows does not.
TEST(Win32ShellShortcut, TheShellResolvesItsOwnShortcuts) {
    TempDir dir;
    const std::string target = win32::ShortForm(LongPath(dir.MakeFolder("photos")));
    const std::string link = dir.Path() + "\\photos.lnk";
    ASSERT_TRUE(SaveShortcut(link, target));

    // The shell's own reading of the link must give back the same target and arguments.
    // ResolveShortcut, the second reader, must agree on the target.
    const auto shell = ResolveWithShell(link);
    ASSERT_TRUE(shell.has_value());
    EXPECT_EQ(shell->targetPath, target);
    EXPECT_EQ(shell->arguments, "--trial");
    EXPECT_EQ(ResolveShortcut(link).targetPath, target);

    // A ".lnk" name over plain text gives no value rather than throwing.
    EXPECT_FALSE(ResolveWithShell(dir.MakeFile("not-a-link.lnk", "plain text")).has_value());
    // A link that does not exist yields an empty target path and no exception.
    EXPECT_EQ(ResolveShortcut(dir / "missing.lnk").targetPath, "");
}

} // namespace
} // namespace quivet::test
