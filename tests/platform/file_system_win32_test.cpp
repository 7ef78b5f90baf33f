// The Win32 file system on a real Windows tree: attributes set with SetFileAttributesW, links and junctions
// left alone, paths beyond 260 characters, times to the 100 ns unit, names beyond the ANSI code page.
#include "file_text.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/output_target.h"
#include "platform/path_info.h"
#include "platform/private_file.h"
#include "platform/scratch_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace quivet::test {
namespace {

// Reads the bytes as UTF-8 through u8string, so non-ASCII names reach UTF-16 without passing
// through the ANSI code page.
std::wstring Wide(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

// Keyed by name. A listing that fails is reported and gives an empty map, and a name seen twice
// fails the test.
std::map<std::string, FolderEntry> ListAll(FolderHandle& folder) {
    std::map<std::string, FolderEntry> entries;
    auto listing = folder.List();
    EXPECT_TRUE(listing);
    FolderEntry entry;
    while (listing && listing->Next(entry)) {
        EXPECT_FALSE(entries.count(entry.name)) << entry.name;
        entries[entry.name] = entry;
    }
    return entries;
}

TEST(Win32FileSystem, ListingShowsHiddenSystemAndFolderAttributesSetBySetFileAttributes) {
    TempDir dir;
    dir.MakeFile("tree/plain.txt", "12345");
    const std::string hidden = dir.MakeFile("tree/hidden.txt");
    const std::string system = dir.MakeFile("tree/system.txt");
    const std::string both = dir.MakeFolder("tree/both");
    // Attributes are set through the wide API directly, so the listing is checked against what
    // Windows holds rather than against the code under test.
    ASSERT_TRUE(SetFileAttributesW(Wide(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesW(Wide(system).c_str(), FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(SetFileAttributesW(Wide(both).c_str(),
                                   FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));

    auto folder = SystemFileSystem().OpenFolder(dir / "tree");
    ASSERT_TRUE(folder);
    const auto entries = ListAll(*folder);
    // Exactly the four entries made: no "." or ".." come through.
    ASSERT_EQ(entries.size(), 4u);
    struct Expected {
        const char* name;
        EntryKind kind;
        bool hidden;
        bool system;
    } const cases[] = {{"plain.txt", EntryKind::File, false, false},
                       {"hidden.txt", EntryKind::File, true, false},
                       {"system.txt", EntryKind::File, false, true},
                       {"both", EntryKind::Folder, true, true}};
    for (const Expected& c : cases) {
        const FolderEntry& entry = entries.at(c.name);
        EXPECT_EQ(entry.kind, c.kind) << c.name;
        EXPECT_EQ(entry.hidden, c.hidden) << c.name;
        EXPECT_EQ(entry.system, c.system) << c.name;
        EXPECT_TRUE(entry.lastWrite) << c.name;
    }
    // Five bytes, from "12345".
    EXPECT_EQ(entries.at("plain.txt").size, 5);
    // The path-based attribute query agrees with the listing.
    EXPECT_EQ(SystemPathInfo().Attributes(hidden)->hidden, true);
    EXPECT_EQ(SystemPathInfo().Attributes(system)->system, true);
}

// A folder holding "link", a symbolic link to a folder beside it, "outside"; empty when none can be had. Wine's
// CreateSymbolicLinkW makes nothing, but Wine shows a Linux symbolic link as a reparse point: under Wine the test
// script makes such a tree and names it in QUIVET_LINK_TREE.
std::string TreeWithLink(const TempDir& dir) {
    const std::string outside = dir.MakeFolder("outside");
    dir.MakeFile("outside/secret.txt");
    const std::string tree = dir.MakeFolder("tree");
    constexpr DWORD kUnprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    // Its result is not checked; the reparse-point attribute read next decides whether a link
    // exists.
    CreateSymbolicLinkW(Wide(tree + "/link").c_str(), Wide(outside).c_str(),
                        SYMBOLIC_LINK_FLAG_DIRECTORY | kUnprivileged);
    const DWORD attributes = GetFileAttributesW(Wide(tree + "/link").c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return tree;
    }
    // Without a link of its own, the test falls back to a tree named in the environment, and an
    // empty result makes the caller skip.
    const char* given = std::getenv("QUIVET_LINK_TREE");
    return given ? std::string(given) : std::string();
}

TEST(Win32FileSystem, SymbolicLinkToAFolderIsListedAsALinkAndNeverOpened) {
    TempDir dir;
    const std::string tree = TreeWithLink(dir);
    if (tree.empty()) {
        GTEST_SKIP() << "no symbolic link could be made here, and QUIVET_LINK_TREE names none";
    }
    auto folder = SystemFileSystem().OpenFolder(tree);
    ASSERT_TRUE(folder);
    const auto entries = ListAll(*folder);
    ASSERT_EQ(entries.count("link"), 1u);
    EXPECT_EQ(entries.at("link").kind, EntryKind::SymbolicLink);

    std::string failure;
    // Every way of opening through the link fails, whether through the handle or by full path, and
    // a reason is filled in. The path query calls the link Other, not Folder.
    EXPECT_FALSE(folder->OpenFolder("link", &failure));
    EXPECT_FALSE(failure.empty());
    EXPECT_FALSE(folder->OpenItem("link", OpenAccess::ReadWrite));
    EXPECT_FALSE(folder->OpenItem("link", OpenAccess::Read));
    EXPECT_FALSE(folder->OpenBytes("link"));
    EXPECT_FALSE(SystemFileSystem().OpenFolder(tree + "/link"));
    EXPECT_FALSE(SystemFileSystem().Open(tree + "/link", OpenAccess::ReadWrite));
    EXPECT_EQ(SystemPathInfo().Kind(tree + "/link"), PathKind::Other);
}

TEST(Win32FileSystem, PathsLongerThan260CharactersAreListedAndStamped) {
    TempDir dir;
    std::string relative = "deep";
    const std::string level(60, 'n');
    // Each level adds a slash, 60 letters and a digit, which is 62 characters. Six levels after
    // "deep" make 376 characters, already beyond 260 before the temporary folder's path is added.
    for (int i = 0; i < 6; ++i) {
        relative += "/" + level + std::to_string(i);
    }
    // Made by the test itself with the long-path prefix, which the system's own folder calls need too.
    std::wstring wide = L"\\\\?\\" + Wide(dir.Path());
    // With the "\\?\" prefix the system takes the path unparsed, so forward slashes must become
    // backslashes first.
    for (auto& c : wide) {
        c = c == L'/' ? L'\\' : c;
    }
    // Each component is made in turn, since CreateDirectoryW makes one level only.
    for (const auto& part : std::filesystem::path(Wide(relative))) {
        wide += L"\\" + part.wstring();
        ASSERT_TRUE(CreateDirectoryW(wide.c_str(), nullptr)) << GetLastError();
    }
    HANDLE file = CreateFileW((wide + L"\\bottom.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    const std::string deep = dir / relative;
    ASSERT_GT(deep.size(), 300u);

    auto folder = SystemFileSystem().OpenFolder(deep);
    ASSERT_TRUE(folder);
    const auto entries = ListAll(*folder);
    ASSERT_EQ(entries.count("bottom.txt"), 1u);
    auto item = folder->OpenItem("bottom.txt", OpenAccess::ReadWrite);
    ASSERT_TRUE(item);
    // FileTime counts 100 ns units; the nonzero low digits show any rounding.
    const FileTime stamp = 132000000001234567ULL;
    ASSERT_TRUE(item->SetTimes(nullptr, nullptr, &stamp).Ok());
    // Closes the handle before the time is read back through a fresh open by the full long path.
    item.reset();
    EXPECT_EQ(SystemFileSystem().Open(deep + "/bottom.txt", OpenAccess::Read)->GetTimes()->lastWrite, stamp);

    // The folder's own handle stamps the folder itself, and RealTimes reads that back by path.
    auto self = folder->OpenSelf();
    ASSERT_TRUE(self);
    ASSERT_TRUE(self->SetTimes(nullptr, nullptr, &stamp).Ok());
    self.reset();
    EXPECT_EQ(RealTimes(deep).lastWrite, stamp);
    auto parent = folder->OpenParent();
    ASSERT_TRUE(parent);
    // The parent of the deepest level holds the last level, `level` followed by "5".
    EXPECT_EQ(ListAll(*parent).count(level + "5"), 1u);
}

TEST(Win32FileSystem, TimesRoundTripExactlyInHundredNanosecondUnitsAndAbsentTimesStay) {
    TempDir dir;
    const std::string file = dir.MakeFile("f.txt", "x");
    const std::string folder = dir.MakeFolder("d");
    for (const std::string& path : {file, folder}) {
        auto item = SystemFileSystem().Open(path, OpenAccess::ReadWrite);
        ASSERT_TRUE(item) << path;
        EXPECT_EQ(item->IsFolder(), path == folder);
        const FileTime write = 132537600001234567ULL;
        const FileTime access = 132637600007654321ULL;
        // The creation time is set, but only the write and access times are read back.
        const FileTime creation = 131537600000000001ULL;
        ASSERT_TRUE(item->SetTimes(&creation, &access, &write).Ok()) << path;
        ItemTimes times = item->GetTimes().value();
        EXPECT_EQ(times.lastWrite, write);
        EXPECT_EQ(times.lastAccess, access);

        // Only the last-write time given: the access time stays as it was.
        const FileTime later = write + 10000001;
        ASSERT_TRUE(item->SetTimes(nullptr, nullptr, &later).Ok());
        times = item->GetTimes().value();
        EXPECT_EQ(times.lastWrite, later);
        EXPECT_EQ(times.lastAccess, access);

        // The exact form is in nanoseconds but comes from a 100 ns value, so it is a multiple of
        // 100 and converts back to the same FileTime.
        const ExactTimes exact = item->GetExactTimes().value();
        EXPECT_EQ(exact.lastWrite.nanoseconds % 100, 0u);
        EXPECT_EQ(FileTimeFromExact(exact.lastWrite), later);
        // The write time is passed as the access time, so the access time becomes `later`, and the
        // null arguments leave the other two times as they are.
        ASSERT_TRUE(item->SetExactTimes(nullptr, &exact.lastWrite, nullptr).Ok());
        EXPECT_EQ(item->GetTimes()->lastAccess, later);
    }
    EXPECT_TRUE(SystemFileSystem().CanSetCreationTime());
}

TEST(Win32FileSystem, ReadOnlyFileOpensForReadingAndRefusesTimes) {
    TempDir dir;
    const std::string file = dir.MakeFile("ro.txt", "x");
    ASSERT_TRUE(SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_READONLY));
    // First checks whether the system itself refuses writers to a read-only file. If it does not,
    // the attribute is cleared again before skipping.
    HANDLE writable = CreateFileW(Wide(file).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (writable != INVALID_HANDLE_VALUE) {
        CloseHandle(writable);
        SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this system opens a read-only file for writing (Wine run by root does)";
    }
    // A read-write open still gives an item that reads times, but that item reports itself
    // unwritable and refuses new times.
    auto item = SystemFileSystem().Open(file, OpenAccess::ReadWrite);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->GetTimes());
    EXPECT_FALSE(item->CheckWritable().Ok());
    const FileTime stamp = 132000000000000000ULL;
    EXPECT_FALSE(item->SetTimes(nullptr, nullptr, &stamp).Ok());
    item.reset();
    // The attribute is cleared again before the temporary folder goes.
    SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(Win32FileSystem, NamesBeyondTheAnsiCodePageTravelAsUtf16) {
    TempDir dir;
    const std::string name = "写真 \xE2\x9C\x93 \xC3\xA9t\xC3\xA9 \xF0\x9F\x93\xB7.txt";
    dir.MakeFolder("u");
    // The file is made through the wide API, so the listing must give back the same UTF-8 name and
    // open the file by that name.
    HANDLE file = CreateFileW(Wide(dir / ("u/" + name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    auto folder = SystemFileSystem().OpenFolder(dir / "u");
    ASSERT_TRUE(folder);
    const auto entries = ListAll(*folder);
    ASSERT_EQ(entries.count(name), 1u);
    EXPECT_TRUE(folder->OpenItem(name, OpenAccess::ReadWrite));
    EXPECT_TRUE(folder->OpenBytes(name));
    EXPECT_EQ(SystemPathInfo().Kind(dir / ("u/" + name)), PathKind::File);
}

TEST(Win32FileSystem, DriveRootIsTheVolumeTopAndPathsIgnoreCase) {
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(GetSystemWindowsDirectoryW(windows, MAX_PATH), 2u);
    // The drive letter of the Windows folder followed by ":\".
    const std::string root = std::string(1, static_cast<char>(windows[0])) + ":\\";
    auto top = SystemFileSystem().OpenFolder(root);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->IsVolumeTop());
    // The volume top has no parent to open.
    EXPECT_FALSE(top->OpenParent());
    EXPECT_TRUE(SystemPathInfo().IsRoot(root));
    // The parent of a path directly under the root is the root, trailing separator included.
    EXPECT_EQ(SystemPathInfo().ParentPath(root + "Data"), root);

    TempDir dir;
    auto folder = SystemFileSystem().OpenFolder(dir.Path());
    ASSERT_TRUE(folder);
    EXPECT_FALSE(folder->IsVolumeTop());
    EXPECT_TRUE(SystemPathInfo().SamePath("C:\\Data\\Photos", "c:/data/PHOTOS"));
    EXPECT_FALSE(SystemPathInfo().SamePath("C:\\Data\\Photos", "C:\\Data\\Photo"));
}

TEST(Win32FileSystem, FolderLocksExcludeAnExclusiveHolderAndShareAmongShared) {
    TempDir dir;
    auto first = SystemFileSystem().OpenFolder(dir.Path());
    // Two separate handles of one folder, the second reached with a trailing slash.
    auto second = SystemFileSystem().OpenFolder(dir.Path() + "/");
    ASSERT_TRUE(first && second);
    {
        auto held = first->TryLock(LockMode::Exclusive);
        ASSERT_TRUE(held);
        EXPECT_FALSE(second->TryLock(LockMode::Shared));
        EXPECT_FALSE(second->TryLock(LockMode::Exclusive));
    }
    auto shared = first->TryLock(LockMode::Shared);
    ASSERT_TRUE(shared);
    // The lock taken here is a temporary and is released at once; the exclusive refusal that
    // follows comes from `shared`, which is still held.
    EXPECT_TRUE(second->TryLock(LockMode::Shared));
    EXPECT_FALSE(second->TryLock(LockMode::Exclusive));
}

TEST(Win32Environment, ValuesAndNamesBeyondAsciiComeAsUtf8) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"QUIVET_TEST_PHOTOS", L"D:\\\u5199\u771f"));
    // Written through the wide API and read back as UTF-8.
    EXPECT_EQ(EnvironmentVariable("QUIVET_TEST_PHOTOS"), std::optional<std::string>("D:\\写真"));
    // Lookup ignores the case of the name.
    EXPECT_EQ(EnvironmentVariable("quivet_test_photos"), std::optional<std::string>("D:\\写真"));
    // A null value deletes the variable, after which lookup gives no value.
    SetEnvironmentVariableW(L"QUIVET_TEST_PHOTOS", nullptr);
    EXPECT_FALSE(EnvironmentVariable("QUIVET_TEST_PHOTOS"));
}

TEST(Win32PrivateFile, JournalFilesAreMadeNewInNewFoldersAndTakeEveryAppendAtOnce) {
    TempDir dir;
    const std::string folder = dir / "data/quivet/journals";
    // Makes every missing level of the chain.
    ASSERT_TRUE(MakePrivateFolders(folder).Ok());
    EXPECT_EQ(SystemPathInfo().Kind(folder), PathKind::Folder);
    const std::string path = folder + "/run.journal";
    std::string failure;
    auto file = CreatePrivateFile(path, &failure);
    ASSERT_TRUE(file) << failure;
    ASSERT_TRUE(file->Append("quivet-undo-journal 1\n").Ok());
    // Read by a separate open before any Sync or Close, so each Append must already have reached
    // the file.
    EXPECT_EQ(ReadAll(path), "quivet-undo-journal 1\n") << "appended bytes are the system's at once";
    ASSERT_TRUE(file->Append("ended 0\n").Ok());
    EXPECT_TRUE(file->Sync().Ok());
    EXPECT_TRUE(file->Close().Ok());
    // After Close an append fails and the file keeps its content.
    EXPECT_FALSE(file->Append("late\n").Ok());
    EXPECT_EQ(ReadAll(path), "quivet-undo-journal 1\nended 0\n");
    EXPECT_FALSE(CreatePrivateFile(path, &failure)) << "an existing file is never reopened";
    EXPECT_FALSE(MakePrivateFolders(path).Ok()) << "a file is no folder";
    EXPECT_TRUE(RemoveFile(path).Ok());
    EXPECT_EQ(SystemPathInfo().Kind(path), PathKind::Missing);
}

TEST(Win32OutputTarget, DevicesAreWrittenInPlaceAndScratchFilesWork) {
    TempDir dir;
    const std::string file = dir.MakeFile("out.csv", "x");
    EXPECT_EQ(OutputTargetAt(file), OutputTarget::RegularFile);
    EXPECT_EQ(OutputTargetAt(dir.Path()), OutputTarget::Folder);
    EXPECT_EQ(OutputTargetAt(dir / "missing.csv"), OutputTarget::Missing);
    // The NUL device counts as a stream, written in place rather than replaced.
    EXPECT_EQ(OutputTargetAt("NUL"), OutputTarget::Stream);
    std::string reason;
    std::FILE* device = OpenStreamForWriting("NUL", reason);
    ASSERT_TRUE(device) << reason;
    EXPECT_GE(std::fputs("discarded", device), 0);
    EXPECT_EQ(std::fclose(device), 0);
    // A regular file is refused here.
    EXPECT_FALSE(OpenStreamForWriting(file, reason)) << "a file on disk is replaced, never written in place";

    std::FILE* scratch = CreateScratchFile(reason);
    ASSERT_TRUE(scratch) << reason;
    ASSERT_GE(std::fputs("scratch", scratch), 0);
    // Rewinding between writing and reading is needed, as a C stream requires when it switches
    // from output to input.
    std::rewind(scratch);
    // Eight bytes for seven characters, so the zero from the initializer ends the string.
    char back[8] = {};
    EXPECT_EQ(std::fread(back, 1, 7, scratch), 7u);
    EXPECT_STREQ(back, "scratch");
    std::fclose(scratch);
    EXPECT_EQ(SystemPathInfo().Kind(ScratchFolder()), PathKind::Folder);
}

} // namespace
} // namespace quivet::test
