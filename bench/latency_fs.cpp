// A pass-through FUSE file system that waits a fixed time in every metadata request, as a network share pays
// a round trip for each. Requests are served by a pool of threads, so that requests in flight overlap the way
// they do on a network; nothing is cached by the kernel, so every run pays the same round trips. With
// LATENCY_FS_KERNEL_CACHE=1 the kernel keeps attributes and names for FUSE's default second, as a share mounted
// with its defaults lets it.
//   latency_fs SOURCE MOUNTPOINT MICROSECONDS [FUSE OPTIONS...]
// Only what the benchmarks use is passed through: attributes, listings, reading files and setting times.
// With LATENCY_FS_COUNTS=FILE in the environment, the requests of each kind served while mounted are written
// to FILE on unmount, one "kind count" a line, so that a benchmark can show which round trips a run makes.
#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

int g_source = -1;
std::chrono::microseconds g_delay{0};

// The kinds of request counted, in the order they are written out.
enum Request { kGetAttr, kReadLink, kOpenDir, kReadDir, kOpen, kRead, kSetTimes, kStatFs, kRequestKinds };
constexpr std::array<const char*, kRequestKinds> kRequestNames = {"getattr", "readlink", "opendir", "readdir",
                                                                  "open",    "read",     "utimens", "statfs"};
std::array<std::atomic<unsigned long>, kRequestKinds> g_counts{};

void Count(Request kind) {
    g_counts[kind].fetch_add(1, std::memory_order_relaxed);
}

void WriteCounts(void*) {
    const char* file = std::getenv("LATENCY_FS_COUNTS");
    if (file == nullptr || *file == '\0') {
        return;
    }
    FILE* out = std::fopen(file, "w");
    if (out == nullptr) {
        std::perror(file);
        return;
    }
    for (int kind = 0; kind < kRequestKinds; ++kind) {
        std::fprintf(out, "%s %lu\n", kRequestNames[kind], g_counts[kind].load());
    }
    if (std::fclose(out) != 0) {
        std::perror(file);
    }
}

void RoundTrip() {
    if (g_delay.count() > 0) {
        std::this_thread::sleep_for(g_delay);
    }
}

// FUSE paths begin with "/"; below the source folder they are relative to its descriptor.
const char* Relative(const char* path) {
    return path[1] != '\0' ? path + 1 : ".";
}

int Result(int value) {
    return value < 0 ? -errno : value;
}

void* Init(fuse_conn_info*, fuse_config* config) {
    config->use_ino = 1;
    if (const char* cache = std::getenv("LATENCY_FS_KERNEL_CACHE"); cache != nullptr && *cache == '1') {
        return nullptr;
    }
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    config->negative_timeout = 0;
    return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
    Count(kGetAttr);
    RoundTrip();
    return Result(fstatat(g_source, Relative(path), st, AT_SYMLINK_NOFOLLOW));
}

int ReadLink(const char* path, char* buffer, std::size_t size) {
    Count(kReadLink);
    RoundTrip();
    const ssize_t n = readlinkat(g_source, Relative(path), buffer, size - 1);
    if (n < 0) {
        return -errno;
    }
    buffer[n] = '\0';
    return 0;
}

int OpenDir(const char* path, fuse_file_info* fi) {
    Count(kOpenDir);
    RoundTrip();
    const int fd = openat(g_source, Relative(path), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) {
        return -errno;
    }
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        close(fd);
        return -error;
    }
    fi->fh = reinterpret_cast<std::uintptr_t>(dir);
    return 0;
}

// The whole listing in one reply, as one round trip.
int ReadDir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info* fi, fuse_readdir_flags) {
    Count(kReadDir);
    RoundTrip();
    DIR* dir = reinterpret_cast<DIR*>(fi->fh);
    rewinddir(dir);
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        st.st_ino = entry->d_ino;
        st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) {
            break;
        }
    }
    return 0;
}

int ReleaseDir(const char*, fuse_file_info* fi) {
    closedir(reinterpret_cast<DIR*>(fi->fh));
    return 0;
}

int Open(const char* path, fuse_file_info* fi) {
    Count(kOpen);
    RoundTrip();
    const int fd = openat(g_source, Relative(path), fi->flags & ~(O_CREAT | O_TRUNC));
    if (fd < 0) {
        return -errno;
    }
    fi->fh = static_cast<std::uint64_t>(fd);
    return 0;
}

int Read(const char*, char* buffer, std::size_t size, off_t offset, fuse_file_info* fi) {
    Count(kRead);
    return Result(static_cast<int>(pread(static_cast<int>(fi->fh), buffer, size, offset)));
}

int Release(const char*, fuse_file_info* fi) {
    close(static_cast<int>(fi->fh));
    return 0;
}

int SetTimes(const char* path, const timespec times[2], fuse_file_info*) {
    Count(kSetTimes);
    RoundTrip();
    return Result(utimensat(g_source, Relative(path), times, AT_SYMLINK_NOFOLLOW));
}

int StatFs(const char*, struct statvfs* st) {
    Count(kStatFs);
    RoundTrip();
    return Result(fstatvfs(g_source, st));
}

fuse_operations Operations() {
    fuse_operations ops{};
    ops.init = Init;
    ops.destroy = WriteCounts;
    ops.getattr = GetAttr;
    ops.readlink = ReadLink;
    ops.opendir = OpenDir;
    ops.readdir = ReadDir;
    ops.releasedir = ReleaseDir;
    ops.open = Open;
    ops.read = Read;
    ops.release = Release;
    ops.utimens = SetTimes;
    ops.statfs = StatFs;
    return ops;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SOURCE MOUNTPOINT MICROSECONDS [FUSE OPTIONS...]\n", argv[0]);
        return 2;
    }
    g_source = open(argv[1], O_RDONLY | O_DIRECTORY);
    if (g_source < 0) {
        std::perror(argv[1]);
        return 1;
    }
    g_delay = std::chrono::microseconds(std::strtol(argv[3], nullptr, 10));
    // Foreground, multithreaded (no -s), with enough threads for every request a client keeps in flight.
    std::vector<char*> args{argv[0], argv[2], const_cast<char*>("-f"), const_cast<char*>("-o"),
                            const_cast<char*>("max_threads=128,max_idle_threads=128,default_permissions")};
    for (int i = 4; i < argc; ++i) {
        args.push_back(argv[i]);
    }
    const fuse_operations ops = Operations();
    return fuse_main(static_cast<int>(args.size()), args.data(), &ops, nullptr);
}
