// Reading folders ahead with threads changes nothing a run reports or writes: random trees give the same rows
// and the same times with one job and with many.
#include "cli/cli_app.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <sstream>

namespace quivet::test {
namespace {

// Two identical random trees below `a` and `b`: files of random dates, folders older than all of them, names
// dated by their start, empty folders.
void GrowTwins(const TempDir& dir, const std::string& a, const std::string& b, int depth, std::mt19937& random) {
    // Every random value is drawn once and then written below both tops, so the twins stay
    // identical. A folder gets up to four files and up to three subfolders, with no subfolders at
    // depth 0, so a depth of 4 gives at most five levels. A folder that draws neither files nor
    // subfolders stays empty.
    const int files = static_cast<int>(random() % 5);
    const int folders = depth == 0 ? 0 : static_cast<int>(random() % 4);
    for (const std::string& top : {a, b}) {
        dir.MakeFolder(top);
    }
    for (int i = 0; i < files; ++i) {
        // One name in three starts with a date, so --name-dates has names to act on.
        const std::string name = (random() % 3 == 0 ? "20190102_" : "") + std::to_string(i) + ".txt";
        const FileTime time = 125000000000000000ULL + random() % 10000000000000000ULL;
        for (const std::string& top : {a, b}) {
            SetRealTimes(dir.MakeFile(top + "/" + name, "x"), time);
        }
    }
    for (int i = 0; i < folders; ++i) {
        GrowTwins(dir, a + "/d" + std::to_string(i), b + "/d" + std::to_string(i), depth - 1, random);
    }
    for (const std::string& top : {a, b}) {
        // These times are set last because adding entries to a folder updates its modification
        // time. The value 120000000000000000 lies below every file time drawn above.
        SetRealTimes(dir / top, 120000000000000000ULL);
    }
}

// Lists every entry below top by its path relative to top, with its modification time in seconds
// and nanoseconds. It reads with lstat, so a link's own time is taken.
std::string Times(const std::string& top) {
    std::ostringstream times;
    for (const auto& item : std::filesystem::recursive_directory_iterator(top)) {
        struct stat st {};
        ::lstat(item.path().c_str(), &st);
        times << item.path().string().substr(top.size()) << " " << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec
              << "\n";
    }
    return times.str();
}

std::string RunOver(const std::string& top, std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    args.push_back(top);
    EXPECT_EQ(cli::RunCli(args, out, err), 0) << err.str();
    std::string rows = out.str();
    // Each appearance of the tree's path becomes TOP, so rows from "one" and "many" compare equal
    // despite the different folder names.
    for (std::size_t at = rows.find(top); at != std::string::npos; at = rows.find(top, at)) {
        rows.replace(at, top.size(), "TOP");
    }
    return rows;
}

TEST(Jobs, RandomTreesGiveTheSameRowsAndTimesWithOneJobAndWithMany) {
    // Odd seeds use --last-write=newest and even seeds use oldest. The trial runs come first,
    // while both trees are still as grown. The real runs then change the times, and those times
    // must match afterwards.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        TempDir dir;
        std::mt19937 random(seed);
        GrowTwins(dir, "one", "many", 4, random);
        const std::vector<std::string> options = {"--no-journal", "--name-dates", "--empty-folders",
                                                  "--last-write=" + std::string(seed % 2 ? "newest" : "oldest")};
        auto with = [&](std::vector<std::string> args, const std::string& jobs) {
            args.insert(args.end(), options.begin(), options.end());
            args.push_back("--jobs=" + jobs);
            return args;
        };
        EXPECT_EQ(RunOver(dir / "many", with({"--trial"}, "16")), RunOver(dir / "one", with({"--trial"}, "1")))
            << "seed " << seed;
        EXPECT_EQ(RunOver(dir / "many", with({}, "16")), RunOver(dir / "one", with({}, "1"))) << "seed " << seed;
        EXPECT_EQ(Times(dir / "many"), Times(dir / "one")) << "seed " << seed;
    }
}

} // namespace
} // namespace quivet::test
