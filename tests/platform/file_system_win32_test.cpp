// The Win32 platform layer on a real tree: attributes set by the system, reparse points, paths beyond MAX_PATH
// and the system's words for failures.
#include "engine/quivet.h"
#include "platform/file_system.h"
#include "platform/path_info.h"
#include "platform/wide_path_win32.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include <winioctl.h>

namespace quivet::test {
namespace {

using win32::LongPath;

const FileTime kOld = FromUnixSeconds(1262304000);    // 2010-01-01
const FileTime kInside = FromUnixSeconds(1577836800); // 2020-01-01
const FileTime kNewer = FromUnixSeconds(1672531200);  // 2023-01-01

std::map<std::string, FolderEntry> ListAll(const std::string& folder) {
    std::map<std::string, FolderEntry> entries;
    auto listing = SystemFileSystem().OpenListing(folder);
    EXPECT_NE(listing, nullptr) << folder;
    FolderEntry entry;
    while (listing && listing->Next(entry)) {
        entries[entry.name] = entry;
    }
    return entries;
}

void SetAttributes(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesW(LongPath(path).c_str(), attributes)) << path;
}

// Dates `root` with last-write times from the newest file, special files ignored, writing for real.
void RunEngine(const std::string& root) {
    TQuivet engine;
    engine.SystemFile = true;
    engine.KoshinDt = 1;
    engine.SakuseDt = 0;
    engine.PathName = root;
    engine.Execute();
}

// A junction (a mount point reparse point) at `link` leading to the folder `target`.
bool MakeJunction(const std::string& link, const std::string& target) {
    if (!CreateDirectoryW(LongPath(link).c_str(), nullptr)) {
        return false;
    }
    win32::Handle h(CreateFileW(LongPath(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h.Valid()) {
        return false;
    }
    const std::wstring substitute = L"\\??\\" + LongPath(target).substr(4);
    const std::wstring print = LongPath(target).substr(4);
    const USHORT substituteBytes = static_cast<USHORT>(substitute.size() * sizeof(wchar_t));
    const USHORT printBytes = static_cast<USHORT>(print.size() * sizeof(wchar_t));
    // The REPARSE_DATA_BUFFER of a mount point: tag, sizes, then both names with their terminators.
    std::vector<unsigned char> buffer(8 + 8 + substituteBytes + 2 + printBytes + 2, 0);
    auto put16 = [&](std::size_t at, USHORT v) { std::memcpy(buffer.data() + at, &v, 2); };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(buffer.data(), &tag, 4);
    put16(4, static_cast<USHORT>(buffer.size() - 8));
    put16(8, 0);
    put16(10, substituteBytes);
    put16(12, static_cast<USHORT>(substituteBytes + 2));
    put16(14, printBytes);
    std::memcpy(buffer.data() + 16, substitute.data(), substituteBytes);
    std::memcpy(buffer.data() + 16 + substituteBytes + 2, print.data(), printBytes);
    DWORD returned = 0;
    return DeviceIoControl(h.Get(), FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr,
                           0, &returned, nullptr);
}

bool IsReparsePoint(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(LongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Wine (8.0) answers CreateSymbolicLinkW without making a link and refuses junctions, but shows a Unix symbolic
// link as a reparse point: there the link is made by the host's ln, reached through Wine's own path mapping.
bool MakeHostLink(const std::string& link, const std::string& target) {
    using UnixName = char*(__cdecl*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!toUnix) {
        return false;
    }
    const char* unixLink = toUnix(LongPath(link).c_str());
    const char* unixTarget = toUnix(LongPath(target).c_str());
    if (!unixLink || !unixTarget) {
        return false;
    }
    std::string command = std::string("/bin/ln -s ") + unixTarget + " " + unixLink;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA("Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // A host process may outlive Wine's view of it: wait until the link shows.
    for (int i = 0; i < 100 && !IsReparsePoint(link); ++i) {
        Sleep(100);
    }
    return IsReparsePoint(link);
}

// A directory symbolic link where the system makes one, else a junction, else (Wine) a host link.
bool MakeFolderLink(const std::string& link, const std::string& target) {
    if (CreateSymbolicLinkW(LongPath(link).c_str(), LongPath(target).c_str(),
                            SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        IsReparsePoint(link)) {
        return true;
    }
    if (MakeJunction(link, target) && IsReparsePoint(link)) {
        return true;
    }
    RemoveDirectoryW(LongPath(link).c_str());
    return MakeHostLink(link, target);
}

TEST(Win32FileSystem, HiddenAndSystemAttributesReachTheListingAndTheRun) {
    TempDir dir;
    const std::string root = dir.MakeFolder("tree");
    SetRealTimes(dir.MakeFile("tree/plain.txt", "plain"), kInside);
    SetRealTimes(dir.MakeFile("tree/hidden.txt", "h"), kNewer);
    SetRealTimes(dir.MakeFile("tree/system.txt", "s"), kNewer);
    dir.MakeFolder("tree/sub");
    SetAttributes(dir / "tree/hidden.txt", FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(dir / "tree/system.txt", FILE_ATTRIBUTE_SYSTEM);
    SetRealTimes(dir / "tree/sub", kOld);
    SetRealTimes(root, kOld);

    const auto entries = ListAll(root);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.at("plain.txt").kind, EntryKind::File);
    EXPECT_EQ(entries.at("plain.txt").size, 5);
    EXPECT_EQ(entries.at("plain.txt").lastWrite, kInside);
    EXPECT_FALSE(entries.at("plain.txt").hidden || entries.at("plain.txt").system);
    EXPECT_TRUE(entries.at("hidden.txt").hidden);
    EXPECT_FALSE(entries.at("hidden.txt").system);
    EXPECT_TRUE(entries.at("system.txt").system);
    EXPECT_FALSE(entries.at("system.txt").hidden);
    EXPECT_EQ(entries.at("sub").kind, EntryKind::Folder);

    const auto hidden = SystemPathInfo().Attributes(dir / "tree/hidden.txt");
    ASSERT_TRUE(hidden.has_value());
    EXPECT_TRUE(hidden->hidden);
    EXPECT_TRUE(SystemPathInfo().Attributes(dir / "tree/system.txt")->system);
    EXPECT_EQ(SystemPathInfo().Kind(dir / "tree/sub"), PathKind::Folder);

    // Special files are ignored by default: the folder takes the plain file's date, not the newer ones.
    RunEngine(root);
    EXPECT_EQ(RealTimes(root).lastWrite, kInside);
}

TEST(Win32FileSystem, FolderLinksAreNeitherEnteredNorStampedNorDated) {
    TempDir dir;
    const std::string root = dir.MakeFolder("tree");
    const std::string outside = dir.MakeFolder("outside");
    SetRealTimes(dir.MakeFile("tree/inside.txt", "i"), kInside);
    SetRealTimes(dir.MakeFile("outside/newer.txt", "n"), kNewer);
    SetRealTimes(outside, kOld);
    ASSERT_TRUE(MakeFolderLink(dir / "tree/link", outside)) << "neither a symbolic link nor a junction could be made";
    SetRealTimes(root, kOld);

    const auto entries = ListAll(root);
    ASSERT_EQ(entries.count("link"), 1u);
    EXPECT_EQ(entries.at("link").kind, EntryKind::SymbolicLink);
    EXPECT_EQ(SystemFileSystem().Open(dir / "tree/link", OpenAccess::ReadWrite), nullptr);
    EXPECT_EQ(SystemPathInfo().Kind(dir / "tree/link"), PathKind::Other);
    std::string failure;
    EXPECT_EQ(SystemFileSystem().OpenFolder(dir / "tree/link", &failure), nullptr);
    EXPECT_FALSE(failure.empty());
    auto folder = SystemFileSystem().OpenFolder(root);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->OpenFolder("link"), nullptr);
    EXPECT_EQ(folder->OpenItem("link", OpenAccess::ReadWrite), nullptr);

    RunEngine(root);
    EXPECT_EQ(RealTimes(root).lastWrite, kInside) << "the newer file behind the link gives no date";
    EXPECT_EQ(RealTimes(outside).lastWrite, kOld) << "nothing behind the link is written";
}

TEST(Win32FileSystem, TreesDeeperThanMaxPathAreListedAndDated) {
    TempDir dir;
    const std::string root = dir.MakeFolder("deep");
    std::string path = root;
    const std::string name(60, 'd');
    while (path.size() <= MAX_PATH + 40) {
        path += "\\" + name;
        ASSERT_TRUE(CreateDirectoryW(LongPath(path).c_str(), nullptr)) << path.size();
    }
    const std::string file = path + "\\file.txt";
    win32::Handle created(
        CreateFileW(LongPath(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(created.Valid());
    created.Reset();
    ASSERT_GT(file.size(), static_cast<std::size_t>(MAX_PATH));
    SetRealTimes(file, kInside);
    EXPECT_EQ(SystemPathInfo().Kind(file), PathKind::File);

    RunEngine(root);
    EXPECT_EQ(RealTimes(path).lastWrite, kInside);
    EXPECT_EQ(RealTimes(root).lastWrite, kInside);
    // The temporary folder cannot remove what it cannot reach by a short path.
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(LongPath(root)), ec);
}

TEST(Win32FileSystem, AbsentTimesStayAndTheListingSeesWhatWasWritten) {
    TempDir dir;
    const std::string file = dir.MakeFile("f.txt", "x");
    SetRealTimes(file, kInside, kOld);
    auto item = SystemFileSystem().Open(file, OpenAccess::ReadWrite);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->CheckWritable().Ok());
    EXPECT_TRUE(item->SetTimes(nullptr, nullptr, &kNewer).Ok());
    const ItemTimes times = item->GetTimes().value();
    EXPECT_EQ(times.lastWrite, kNewer);
    EXPECT_EQ(times.lastAccess, kOld);
    item.reset();
    EXPECT_EQ(ListAll(dir.Path()).at("f.txt").lastWrite, kNewer);
}

TEST(Win32FileSystem, FailuresCarryTheSystemsWords) {
    TempDir dir;
    std::string failure;
    EXPECT_EQ(SystemFileSystem().OpenFolder(dir / "missing", &failure), nullptr);
    EXPECT_EQ(failure, win32::SystemMessage(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(failure.empty());
    EXPECT_NE(failure.back(), '.');
    EXPECT_EQ(SystemFileSystem().OpenFolder(dir.MakeFile("file.txt"), &failure), nullptr);
    EXPECT_FALSE(failure.empty());
}

TEST(Win32FileSystem, DriveRootsAreVolumeTopsAndFoldersReachTheirParents) {
    auto drive = SystemFileSystem().OpenFolder("C:\\");
    ASSERT_NE(drive, nullptr);
    EXPECT_TRUE(drive->IsVolumeTop());
    EXPECT_EQ(drive->OpenParent(), nullptr);

    TempDir dir;
    dir.MakeFile("sub/mark.txt");
    auto sub = SystemFileSystem().OpenFolder(dir / "sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->IsVolumeTop());
    auto parent = sub->OpenParent();
    ASSERT_NE(parent, nullptr);
    auto again = parent->OpenFolder("sub");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->OpenItem("mark.txt", OpenAccess::Read), nullptr);
}

TEST(Win32PathInfo, DriveRootsSeparatorsAndLetterCase) {
    const PathInfo& info = SystemPathInfo();
    struct Case {
        const char* path;
        const char* parent;
    } cases[] = {
        {"C:\\a\\b", "C:\\a"},
        {"C:\\a", "C:\\"},
        {"C:\\", "C:\\"},
        {"C:/a/b", "C:/a"},
        {"\\\\srv\\share\\x", "\\\\srv\\share\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(info.ParentPath(c.path), c.parent) << c.path;
    }
    EXPECT_TRUE(info.IsRoot("C:\\"));
    EXPECT_FALSE(info.IsRoot("C:\\a"));
    EXPECT_TRUE(info.SamePath("C:\\Photos\\写真", "c:\\PHOTOS\\写真"));
    EXPECT_FALSE(info.SamePath("C:\\Photos", "C:\\Photo"));
    EXPECT_EQ(info.AbsolutePath("C:\\a\\.\\b\\..\\c\\"), "C:\\a\\c");
    EXPECT_EQ(info.AbsolutePath("C:\\"), "C:\\");
}

} // namespace
} // namespace quivet::test
