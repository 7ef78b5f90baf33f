// Reading folders ahead must be invisible: the scan sees the same folders, entries and failures in the same
// order, whatever it skips and however the threads are scheduled.
#include "platform/folder_prefetch.h"
#include "temp_dir.h"
#include "watched_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <vector>

namespace quivet::test {
namespace {

// A random tree: folders of 0-4 sub-folders and 0-6 files, some links, three to five levels deep.
void Grow(const TempDir& dir, const std::string& folder, int depth, std::mt19937& random) {
    dir.MakeFolder(folder);
    const int files = static_cast<int>(random() % 7);
    for (int i = 0; i < files; ++i) {
        const std::string file = dir.MakeFile(folder + "/f" + std::to_string(i), std::string(random() % 50, 'x'));
        SetRealTimes(file, 130000000000000000ULL + random() % 1000000000000ULL);
    }
    if (random() % 5 == 0) {
        ASSERT_EQ(::symlink("..", (dir / (folder + "/up")).c_str()), 0);
    }
    const int folders = depth == 0 ? 0 : static_cast<int>(random() % 5);
    for (int i = 0; i < folders; ++i) {
        Grow(dir, folder + "/d" + std::to_string(i), depth - 1, random);
    }
}

// What a depth-first scan sees, in order; it leaves out (never opens) the folders `skip` picks and those
// `enters` refuses.
void Walk(FolderHandle& folder, const std::string& path, std::ostringstream& seen, std::mt19937* skip,
          const EnteredFolder& enters = nullptr) {
    std::string failure;
    auto listing = folder.List(&failure);
    if (!listing) {
        seen << path << " unlisted: " << failure << "\n";
        return;
    }
    FolderEntry entry;
    while (listing->Next(entry)) {
        seen << path << "/" << entry.name << " " << static_cast<int>(entry.kind) << " " << entry.size << " "
             << entry.lastWrite.value_or(0) << " " << entry.lastWriteIsExact << "\n";
        if (entry.kind != EntryKind::Folder || (skip && (*skip)() % 4 == 0) || (enters && !enters(entry))) {
            continue;
        }
        auto sub = folder.OpenFolder(entry.name, &failure);
        if (!sub) {
            seen << path << "/" << entry.name << " unopened: " << failure << "\n";
            continue;
        }
        Walk(*sub, path + "/" + entry.name, seen, skip, enters);
    }
}

std::string Scan(const std::string& top, unsigned jobs, unsigned skipSeed) {
    auto folder = PrefetchFolders(SystemFileSystem().OpenFolder(top), jobs);
    std::ostringstream seen;
    std::mt19937 skip(skipSeed);
    Walk(*folder, top, seen, skipSeed ? &skip : nullptr);
    return seen.str();
}

TEST(FolderPrefetch, RandomTreesScanTheSameWithAndWithoutThreads) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        TempDir dir;
        std::mt19937 random(seed);
        Grow(dir, "t", 3 + static_cast<int>(seed % 3), random);
        // Every fourth tree has a folder the scan may not list: it is reported the same either way.
        if (seed % 4 == 0) {
            dir.MakeFolder("t/locked/inner");
            ASSERT_EQ(::chmod((dir / "t/locked").c_str(), 0), 0);
        }
        const std::string top = dir / "t";
        for (unsigned skipSeed : {0u, seed}) {
            const std::string serial = Scan(top, 1, skipSeed);
            for (unsigned jobs : {2u, 8u, 32u}) {
                EXPECT_EQ(Scan(top, jobs, skipSeed), serial) << "seed " << seed << ", " << jobs << " jobs";
            }
        }
        ::chmod((dir / "t/locked").c_str(), 0700);
    }
}

// A scan that stops early drops what was read ahead for it, and nothing waits on the dropped reads.
TEST(FolderPrefetch, AScanThatStopsEarlyEndsCleanly) {
    TempDir dir;
    std::mt19937 random(99);
    Grow(dir, "t", 5, random);
    for (int stopAfter = 0; stopAfter < 20; ++stopAfter) {
        auto folder = PrefetchFolders(SystemFileSystem().OpenFolder(dir / "t"), 8);
        auto listing = folder->List();
        FolderEntry entry;
        for (int i = 0; i < stopAfter && listing->Next(entry);) {
            if (entry.kind == EntryKind::Folder && folder->OpenFolder(entry.name)) {
                ++i;
            }
        }
    }
}

// Every folder of a tree gets a hidden ".skip" folder of five sub-folders: what a scan of hidden-free folders
// would have to pass over.
void AddSkippedFolders(const TempDir& dir, const std::string& top) {
    std::vector<std::string> folders{dir / top};
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir / top)) {
        if (item.is_directory() && !item.is_symlink()) {
            folders.push_back(item.path().string());
        }
    }
    for (const std::string& folder : folders) {
        for (int i = 0; i < 5; ++i) {
            std::filesystem::create_directories(folder + "/.skip/s" + std::to_string(i));
        }
    }
}

bool NotHidden(const FolderEntry& entry) {
    return !entry.hidden;
}

TEST(FolderPrefetch, FoldersTheScanDoesNotEnterAreNeverOpened) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        TempDir dir;
        std::mt19937 random(seed);
        Grow(dir, "t", 3, random);
        AddSkippedFolders(dir, "t");
        const std::string top = dir / "t";
        std::ostringstream serial;
        Walk(*SystemFileSystem().OpenFolder(top), top, serial, nullptr, NotHidden);

        FolderWatch watch;
        auto folder = PrefetchFolders(std::make_unique<WatchedFolder>(SystemFileSystem().OpenFolder(top), top, watch),
                                      8, NotHidden);
        std::ostringstream seen;
        Walk(*folder, top, seen, nullptr, NotHidden);
        folder.reset(); // every thread has ended: all it opened is noted
        EXPECT_EQ(seen.str(), serial.str()) << "seed " << seed;
        for (const std::string& opened : watch.Opened()) {
            EXPECT_EQ(opened.find("/.skip"), std::string::npos) << "seed " << seed;
        }
    }
}

// The thread that reads "b" ahead meets an exception: the scan finds "b" unopenable for that reason, and its
// siblings as they are.
TEST(FolderPrefetch, AnExceptionOnAReadingThreadFailsOnlyThatFolder) {
    TempDir dir;
    for (const char* name : {"a", "b", "c"}) {
        dir.MakeFile(std::string("t/") + name + "/inner/f", "x");
    }
    const std::string top = dir / "t";
    FolderWatch watch("b");
    auto folder = PrefetchFolders(std::make_unique<WatchedFolder>(SystemFileSystem().OpenFolder(top), top, watch), 4);
    auto listing = folder->List();
    ASSERT_TRUE(listing);
    watch.WaitForThrow(); // the scan asks for nothing before a thread has tried "b"
    std::vector<std::string> seen;
    FolderEntry entry;
    while (listing->Next(entry)) {
        std::string failure;
        auto sub = folder->OpenFolder(entry.name, &failure);
        seen.push_back(entry.name + (sub && sub->List() ? " listed" : " unopened: " + failure));
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"a listed", "b unopened: test failure", "c listed"}));
}

} // namespace
} // namespace quivet::test
