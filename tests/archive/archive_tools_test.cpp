// Archives written by independent tools from Debian packages: committed fixtures, and fresh ones made at test
// time when the tool is installed.
#include "archive/dos_date_time.h"

#include "archive_builder.h"
#include "archive_reading.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace quivet {
namespace {

// Dereferences EncodeDateTime's result without a check, so every date given here must be a real
// calendar date.
TDateTime Date(int year, int month, int day, int hour, int minute, int second) {
    return *EncodeDateTime({year, month, day, hour, minute, second, 0});
}

const std::string kLongName(222, 'x'); // makes LHA pad the level-2 header to 257 bytes

// The entries' last-write times in UTC; the tools run at UTC, so DOS values carry these wall times.
struct SourceFile {
    std::string name;
    long long unixSeconds;
    TDateTime utc;
};

// Built once; unixSeconds sets each file's last-write time on disk and utc is what a reader must
// report for that name: 1610718330 seconds is 2021-01-15 13:45:30 UTC.
const std::vector<SourceFile>& SourceFiles() {
    static const std::vector<SourceFile> files = {
        {"a.txt", 1610718330, Date(2021, 1, 15, 13, 45, 30)},
        {"dir/b.txt", 1556697600, Date(2019, 5, 1, 8, 0, 0)},
        {"c.txt", 1593644400, Date(2020, 7, 1, 23, 0, 0)},
        {kLongName, 1610718330, Date(2021, 1, 15, 13, 45, 30)},
    };
    return files;
}

struct ToolCase {
    const char* label;
    const char* tool;
    std::string command; // run at UTC in the folder of the source files; writes "out" + extension
    const char* extension;
    const char* fixture; // the same archive, committed
    std::vector<std::string> names;
    int hoursAhead; // of the reported dates over the UTC times: level-2 Unix times become local (UTC+9)
};

// The order the commands name the files; the 7-Zip case lists its own sorted order instead.
const std::vector<std::string> kInOrder = {"a.txt", "dir/b.txt", "c.txt"};

// Each case runs in both parameterized tests below, on its committed fixture and on an archive
// made now; an empty names list, as in the forced-ZIP64 case, expects no entries at all.
const ToolCase kCases[] = {
    {"Info-ZIP", "zip", "zip -q out.zip a.txt dir/b.txt c.txt", ".zip", "info-zip-three-entries.zip", kInOrder, 0},
    {"Info-ZIP streamed, with data descriptors", "zip", "zip -q - a.txt dir/b.txt c.txt | cat > out.zip", ".zip",
     "streamed-data-descriptors.zip", kInOrder, 0},
    {"Info-ZIP forced ZIP64 sizes: the scan ends at the first local header",
     "zip",
     "zip -q -fz out.zip a.txt dir/b.txt c.txt",
     ".zip",
     "zip64-local-sizes.zip",
     {},
     0},
    {"7-Zip",
     "7z",
     "7z a -tzip out.zip a.txt dir/b.txt c.txt",
     ".zip",
     "7zip-sorted-entries.zip",
     {"a.txt", "c.txt", "dir/b.txt"},
     0},
    {"bsdtar", "bsdtar", "bsdtar --format zip -cf out.zip a.txt dir/b.txt c.txt", ".zip", "bsdtar-data-descriptors.zip",
     kInOrder, 0},
    {"LHA level 0", "jlha", "jlha a0 out.lzh a.txt dir/b.txt c.txt", ".lzh", "level0-backslash-names.lzh", kInOrder, 0},
    {"LHA level 1", "jlha", "jlha a1 out.lzh a.txt dir/b.txt c.txt", ".lzh", "level1-directory-header.lzh", kInOrder,
     0},
    {"LHA level 2", "jlha", "jlha a2 out.lzh a.txt dir/b.txt c.txt", ".lzh", "level2-unix-time.lzh", kInOrder, 9},
    {"LHA level 2 with a padded header",
     "jlha",
     "jlha a2 out.lzh " + kLongName,
     ".lzh",
     "level2-padded-header.lzh",
     {kLongName},
     9},
};

// Lets gtest print a case by its label in failure messages instead of as raw bytes.
void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << c.label;
}

// The date the engine takes from an entry: its DateTime, else its DOS value.
TDateTime EntryDate(const TZipHeader& e) {
    // A DateTime of 0 counts as unset, so the stored DOS value is decoded instead.
    return e.DateTime != 0 ? e.DateTime : DosDateTimeToDateTime(e.FileHeader.LastModFileDateTime);
}

void ExpectEntries(const test::ArchiveRead& read, const ToolCase& c) {
    // The whole name list is compared first, so a missing, extra or reordered entry fails here and
    // the dates are not checked.
    ASSERT_EQ(read.names, c.names);
    std::map<std::string, TDateTime> utc;
    for (const auto& f : SourceFiles()) {
        utc[f.name] = f.utc;
    }
    // hoursAhead / 24.0 turns hours into the day fraction TDateTime counts in: at level 2, a.txt's
    // 13:45:30 plus 0.375 day gives 22:45:30.
    for (const auto& e : read.entries) {
        EXPECT_EQ(EntryDate(e), utc[e.FileName] + c.hoursAhead / 24.0) << e.FileName;
    }
}

bool HaveTool(const std::string& tool) {
    // command -v exits 0 only when the shell finds the tool; its output is discarded.
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

class ToolArchives : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolArchives, CommittedArchiveGivesTheToolsEntriesInOrderWithTheirDates) {
    const ToolCase& c = GetParam();
    ExpectEntries(test::ReadArchive(test::Fixture(c.fixture)), c);
}

TEST_P(ToolArchives, FreshlyMadeArchiveGivesTheToolsEntriesInOrderWithTheirDates) {
    const ToolCase& c = GetParam();
    if (!HaveTool(c.tool)) {
        GTEST_SKIP() << c.tool << " is not installed";
    }
    test::TempDir dir;
    for (const auto& f : SourceFiles()) {
        // Each file gets distinct text and its last-write time from unixSeconds, since the tools
        // store the file's time, not the time the test runs.
        test::SetRealTimes(dir.MakeFile(f.name, "contents of " + f.name + "\n"), test::FromUnixSeconds(f.unixSeconds));
    }
    // Running inside the temporary folder makes the tools store relative names such as dir/b.txt.
    const std::string command = "cd '" + dir.Path() + "' && (" + c.command + ") >/dev/null 2>&1";
    // TZ=UTC makes the tools write DOS wall times equal to the UTC times in SourceFiles; a
    // non-zero exit fails and prints the command.
    ASSERT_EQ(std::system(("TZ=UTC sh -c \"" + command + "\"").c_str()), 0) << command;
    // Read with the default Tokyo zone, which is what puts level-2 Unix times 9 hours ahead.
    ExpectEntries(test::ReadArchive(dir / (std::string("out") + c.extension)), c);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolArchives, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ToolCase>& info) {
                             std::string name;
                             // Every character that is not a letter or digit becomes an
                             // underscore, as gtest names need: "LHA level 0" gives LHA_level_0.
                             for (const char* p = info.param.label; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(ToolArchives, AWindowsTimeHeaderAddedByHandToAnLhaArchiveGivesItsEntryThatTime) {
    const std::string original = test::ReadFileBytes(test::Fixture("level2-unix-time.lzh"));
    // 2020-07-01 00:00:00 UTC as the last write FILETIME; creation and last access are left 0.
    std::string times(24, '\0');
    // FILETIME counts 100 ns ticks from 1601, and 11644473600 seconds lie between 1601 and 1970,
    // so Unix seconds are shifted by that and multiplied by 10^7.
    const std::uint64_t lastWrite = (1593561600ULL + 11644473600ULL) * 10000000ULL;
    // Bytes 8 to 15 hold the last-write time, least significant byte first.
    for (int i = 0; i < 8; ++i) {
        times[8 + i] = static_cast<char>((lastWrite >> (8 * i)) & 0xFF);
    }
    const std::string edited = test::InsertLevel2Extension(original, 0, {0x41, times});
    const auto read = test::ReadArchiveBytes(edited, "edited.lzh");
    ASSERT_EQ(read.names, kInOrder);
    // Only the first entry gets the header: 00:00 UTC read at UTC+9 gives 09:00, and the DOS field
    // is encoded from that date.
    EXPECT_EQ(read.entries[0].DateTime, Date(2020, 7, 1, 9, 0, 0));
    EXPECT_EQ(read.entries[0].FileHeader.LastModFileDateTime, DateTimeToDosDateTime(Date(2020, 7, 1, 9, 0, 0)));
    // The second entry keeps its Unix time: 2019-05-01 08:00 UTC shows as 17:00.
    EXPECT_EQ(read.entries[1].DateTime, Date(2019, 5, 1, 17, 0, 0));
}

} // namespace
} // namespace quivet
