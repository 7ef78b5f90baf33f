/*
 * Compares two ways of reading a ZIP archive: the block scan, which examines headers with
 * ExamineZipBlock under RunBlockScan, and ReadZipDirectory, which returns whether it read the
 * archive through its central directory. Describe turns each entry into one line holding every
 * field, so a directory read that is used must match the scan field by field, one that declines
 * must report nothing, and TZipThread must give the scan's entries either way. Archives come from
 * the fixture folder and from BuildZip with single faults written in.
 */
#include "archive/zip_directory.h"
#include "archive/zip_examination.h"
#include "archive/zip_thread.h"

#include "archive_builder.h"
#include "archive_reading.h"
#include "counting_file_system.h"
#include "memory_file_system.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace quivet {
namespace {

using test::BuildZip;
using test::ZipEntrySpec;

// Every field of an entry as one line, so that two readings compare as text and a difference shows itself.
std::string Describe(const TZipHeader& e) {
    const TFileHeader& c = e.FileHeader;
    const TLocalFileHeader& l = e.LocalFileHeader;
    std::ostringstream out;
    // Pos, name and DateTime come first, then every central and local field widened to 64 bits, so
    // fields of every width print as numbers and never as characters.
    out << e.Pos << " '" << e.FileName << "' " << e.DateTime << " central";
    for (std::uint64_t v :
         {std::uint64_t{c.CentralFileHeaderSignature}, std::uint64_t{c.VersionMadeBy},
          std::uint64_t{c.VersionNeededToExtract}, std::uint64_t{c.GeneralPurposeBitFlag},
          std::uint64_t{c.CompressionMethod}, std::uint64_t{c.LastModFileDateTime}, std::uint64_t{c.CRC32},
          std::uint64_t{c.CompressedSize}, std::uint64_t{c.UncompressedSize}, std::uint64_t{c.FileNameLength},
          std::uint64_t{c.ExtraFieldLength}, std::uint64_t{c.FileCommentLength}, std::uint64_t{c.DiskNumberStart},
          std::uint64_t{c.InternalFileAttributes}, std::uint64_t{c.ExternalFileAttributes},
          std::uint64_t{c.RelativeOffsetOfLocalHeader}}) {
        out << ' ' << v;
    }
    out << " local";
    for (std::uint64_t v :
         {std::uint64_t{l.LocalFileHeaderSignature}, std::uint64_t{l.VersionNeededToExtract},
          std::uint64_t{l.GeneralPurposeBitFlag}, std::uint64_t{l.CompressionMethod},
          std::uint64_t{l.LastModFileDateTime}, std::uint64_t{l.CRC32}, std::uint64_t{l.CompressedSize},
          std::uint64_t{l.UncompressedSize}, std::uint64_t{l.FileNameLength}, std::uint64_t{l.ExtraFieldLength}}) {
        out << ' ' << v;
    }
    return out.str();
}

std::vector<std::string> ByScan(const std::string& bytes) {
    test::MemoryFileSystem fs;
    // An in-memory file keeps ByScan and ByDirectory off the disk; ByReader goes through a real
    // temporary file instead.
    fs.AddFile("/a.zip", {}, bytes);
    const auto source = fs.OpenBytes("/a.zip");
    ArchiveStream stream(*source);
    std::vector<std::string> entries;
    // The examiner fills entry for each block it examines, and each entry it reports is described
    // in the order the scan gives it.
    RunBlockScan(
        stream,
        [](ArchiveStream& s, const ScanBlock& block, TZipHeader& entry) {
            return ExamineZipBlock(s, block, entry, true);
        },
        [&entries](const TZipHeader& e) { entries.push_back(Describe(e)); }, {});
    return entries;
}

struct DirectoryRead {
    bool used = false;
    std::vector<std::string> entries;
};

DirectoryRead ByDirectory(const std::string& bytes) {
    test::MemoryFileSystem fs;
    fs.AddFile("/a.zip", {}, bytes);
    const auto source = fs.OpenBytes("/a.zip");
    ArchiveStream stream(*source);
    DirectoryRead read;
    // used is false when ReadZipDirectory declines the archive, and the tests then expect no
    // entries from it.
    read.used = ReadZipDirectory(stream, [&read](const TZipHeader& e) { read.entries.push_back(Describe(e)); }, {});
    return read;
}

std::vector<std::string> ByReader(const std::string& bytes) {
    std::vector<std::string> entries;
    for (const TZipHeader& e : test::ReadArchiveBytes(bytes, "a.zip").entries) {
        entries.push_back(Describe(e));
    }
    return entries;
}

// The fixtures are also the fuzz target's seeds; each is read as a ZIP archive whatever its kind.
TEST(ZipDirectory, GivesTheEntriesOfTheScanOnEveryFixtureAndSeed) {
    // Exactly these four fixtures must be read through the directory; every other file in the
    // folder, whatever its format, must be declined and left to the scan.
    const std::set<std::string> sound = {"7zip-sorted-entries.zip", "bsdtar-data-descriptors.zip",
                                         "info-zip-three-entries.zip", "streamed-data-descriptors.zip"};
    std::set<std::string> readByDirectory;
    // Every file of the fixture folder is read, so a newly added fixture joins this test without a
    // change here.
    for (const auto& file : std::filesystem::directory_iterator(std::string(QUIVET_FIXTURES) + "/archive")) {
        const std::string name = file.path().filename().string();
        SCOPED_TRACE(name);
        const std::string bytes = test::ReadFileBytes(file.path().string());
        const auto scanned = ByScan(bytes);
        const auto direct = ByDirectory(bytes);
        if (direct.used) {
            readByDirectory.insert(name);
            EXPECT_EQ(direct.entries, scanned);
        } else {
            EXPECT_TRUE(direct.entries.empty());
        }
        // TZipThread must give the scan's entries whichever way it read the file.
        EXPECT_EQ(ByReader(bytes), scanned);
    }
    EXPECT_EQ(readByDirectory, sound);
}

// Two files of dataSize bytes and an empty directory entry, all written with data descriptors when
// streamed is set.
std::vector<ZipEntrySpec> ThreeEntries(std::size_t dataSize, bool streamed) {
    std::vector<ZipEntrySpec> entries{
        {"a.txt", std::string(dataSize, 'a')}, {"dir/b.txt", std::string(dataSize, 'b')}, {"dir/", ""}};
    for (auto& e : entries) {
        e.dataDescriptor = streamed;
    }
    return entries;
}

TEST(ZipDirectory, ReadsSoundArchivesAndLeavesEveryOtherToTheScanWithTheSameEntries) {
    struct Case {
        const char* label;
        bool sound;
        // change writes one fault into the three entries; stub and comment go to BuildZip as the
        // bytes before the first entry and the archive comment.
        void (*change)(std::vector<ZipEntrySpec>&);
        std::string stub = {};
        std::string comment = {};
    };
    const Case cases[] = {
        {"ordinary", true, [](std::vector<ZipEntrySpec>&) {}},
        {"data descriptors", true, [](auto& e) { e[0].dataDescriptor = e[1].dataDescriptor = true; }},
        {"sizes 0 without descriptors", true, [](auto& e) { e[0].localCompressedSize = 0; }},
        {"entry comments", true, [](auto& e) { e[1].comment = "note"; }},
        {"archive comment", true, [](std::vector<ZipEntrySpec>&) {}, {}, "written by hand"},
        {"empty", true, [](auto& e) { e.clear(); }},
        {"stub before the first entry", false, [](std::vector<ZipEntrySpec>&) {}, "MZ stub"},
        {"local header signature in the archive comment",
         false,
         [](std::vector<ZipEntrySpec>&) {},
         {},
         std::string("PK\x03\x04", 4)},
        {"local offset not at a local header", false, [](auto& e) { e[0].localOffset = 3; }},
        {"local offset beyond the end", false, [](auto& e) { e[2].localOffset = 0x7FFFFFF0; }},
        {"name length 0", false, [](auto& e) { e[1].centralNameLengthZero = true; }},
        {"local size beyond the end (ZIP64)", false, [](auto& e) { e[0].localCompressedSize = 0xFFFFFFFF; }},
        {"local size short of the next header", false, [](auto& e) { e[1].localCompressedSize = 3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto entries = ThreeEntries(100, false);
        c.change(entries);
        const std::string bytes = BuildZip(entries, c.stub, c.comment);
        const auto scanned = ByScan(bytes);
        const auto direct = ByDirectory(bytes);
        EXPECT_EQ(direct.used, c.sound);
        // A declined archive must give nothing from the directory read, never part of a list.
        EXPECT_EQ(direct.entries, c.sound ? scanned : std::vector<std::string>{});
        EXPECT_EQ(ByReader(bytes), scanned);
    }
}

TEST(ZipDirectory, AStreamedArchiveIsReadWithoutItsData) {
    // Two 1 MiB entries make the file larger than 2 MiB, so reading their data would pass the byte
    // limit below many times over.
    const std::string bytes = BuildZip(ThreeEntries(1 << 20, true));
    test::TempDir dir;
    const std::string path = dir.MakeFile("streamed.zip", bytes);
    test::CountingFileSystem fs;
    // Built on the counting file system, so each byte TZipThread reads through OpenBytes is
    // counted.
    TZipThread reader(fs, test::TokyoZone());
    reader.FileName = path;
    std::vector<std::string> names;
    reader.OnZipHeader = [&names](TZipThread&, const TZipHeader& h) { names.push_back(h.FileName); };
    reader.Execute();
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "dir/b.txt", "dir/"}));
    // The end record, the directory and each local header: a few hundred bytes of a 2 MB file.
    EXPECT_LT(fs.bytes, 400u);
    // Holds the premise: the file really is larger than 2 MiB.
    EXPECT_GT(bytes.size(), 2u << 20);
}

// Where the scan searched a streamed entry's data, bytes that look like a header in it misled it; read through
// the directory, the data is passed by its size.
TEST(ZipDirectory, HeaderLikeBytesInsideStreamedDataAreNoLongerTakenForAHeader) {
    // Empty streamed entries, so only the planted bytes make up the first entry's data.
    auto entries = ThreeEntries(0, true);
    // A local header claiming a size beyond the end of the file, as compressed data may happen to hold.
    entries[0].data = std::string("PK\x03\x04", 4) + std::string(14, '\0') + "\xF0\xFF\xFF\x7F" + std::string(8, '\0');
    const std::string bytes = BuildZip(entries);
    // The scan reports no entry at all, not even a.txt, while the directory read gives all three.
    EXPECT_TRUE(ByScan(bytes).empty());
    const auto direct = ByDirectory(bytes);
    EXPECT_TRUE(direct.used);
    EXPECT_EQ(direct.entries.size(), 3u);
}

} // namespace
} // namespace quivet
