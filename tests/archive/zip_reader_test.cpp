/*
 * Tests the ZIP scan of TZipThread on archives that BuildZip lays out in memory. Each archive is
 * read either through ReadArchiveBytes or through a TZipThread over a temporary file, and the
 * tests collect its OnZipHeader and OnProgress events. Expected positions come from the built
 * bytes themselves, found by searching them for the central and local header signatures. Damage is
 * made through ZipEntrySpec fields before building or by overwriting bytes afterwards. Each test
 * then checks which entries still come out, in central-directory order.
 */
#include "archive/dos_date_time.h"
#include "archive/zip_thread.h"

#include "archive_builder.h"
#include "archive_reading.h"
#include "counting_file_system.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quivet {
namespace {

using test::BuildZip;
using test::ReadArchiveBytes;
using test::ZipEntrySpec;

constexpr std::uint32_t kDosA = test::kDos20210115;
// Each value packs a DOS date into its high 16 bits (years since 1980 times 512, plus month times
// 32, plus day) and a DOS time into its low 16 bits, here only the hour times 2048, so minutes and
// seconds are zero.
constexpr std::uint32_t kDosB = ((39u * 512 + 5 * 32 + 1) << 16) | (8u * 2048);  // 2019-05-01 08:00:00
constexpr std::uint32_t kDosC = ((40u * 512 + 7 * 32 + 1) << 16) | (23u * 2048); // 2020-07-01 23:00:00

// Three entries with distinct dates, so each reported header can be matched to its own date; the
// last is a folder entry with no data.
std::vector<ZipEntrySpec> ThreeEntries() {
    return {{"a.txt", "alpha", kDosA}, {"dir/b.txt", "bravo bravo", kDosB}, {"dir/", "", kDosC}};
}

// Every position of signature in increasing order, searching again from one past each match; the
// tests index the result by entry, so the i-th signature found belongs to the i-th entry.
std::vector<std::size_t> Offsets(const std::string& bytes, const std::string& signature) {
    std::vector<std::size_t> found;
    for (auto at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 1)) {
        found.push_back(at);
    }
    return found;
}

// Data made only of 'x' bytes cannot contain a signature starting with 'P', so it never adds a
// false match to Offsets.
std::string Filler(std::size_t size) {
    return std::string(size, 'x');
}

TEST(ZipReader, ReportsEachCentralHeaderWithItsFieldsAndTheLocalHeaderItPointsAt) {
    const std::string bytes = BuildZip(ThreeEntries());
    const auto read = ReadArchiveBytes(bytes, "three.zip");
    ASSERT_EQ(read.names, (std::vector<std::string>{"a.txt", "dir/b.txt", "dir/"}));
    const auto central = Offsets(bytes, "PK\x01\x02");
    const auto local = Offsets(bytes, "PK\x03\x04");
    const std::uint32_t dates[] = {kDosA, kDosB, kDosC};
    for (std::size_t i = 0; i < 3; ++i) {
        const TZipHeader& e = read.entries[i];
        SCOPED_TRACE(e.FileName);
        // Pos is the offset of the entry's central header; the local header's offset is in
        // RelativeOffsetOfLocalHeader.
        EXPECT_EQ(e.Pos, static_cast<std::int64_t>(central[i]));
        // The reader leaves DateTime at 0.0 and keeps only the raw DOS value in the header fields.
        EXPECT_EQ(e.DateTime, 0.0);
        EXPECT_EQ(e.FileHeader.CentralFileHeaderSignature, TFileHeader::kSignature);
        EXPECT_EQ(e.FileHeader.LastModFileDateTime, dates[i]);
        EXPECT_EQ(e.FileHeader.RelativeOffsetOfLocalHeader, local[i]);
        EXPECT_EQ(e.FileHeader.FileNameLength, e.FileName.size());
        EXPECT_EQ(e.LocalFileHeader.LocalFileHeaderSignature, TLocalFileHeader::kSignature);
        EXPECT_EQ(e.LocalFileHeader.LastModFileDateTime, dates[i]);
        EXPECT_EQ(e.LzhHeader2.Length, 0);
        EXPECT_EQ(e.LzhHeader2.Level, 0);
    }
    EXPECT_EQ(read.entries[1].FileHeader.UncompressedSize, 11u);
    // FromValue splits the 32-bit value, and its Date is the high half, as in the packing of
    // kDosA.
    EXPECT_EQ(TLastModFile::FromValue(read.entries[0].FileHeader.LastModFileDateTime).Date, kDosA >> 16);
    EXPECT_TRUE(read.error.empty());
}

TEST(ZipReader, FilesWithoutEntriesGiveNoEvents) {
    test::TempDir dir;
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"no central directory", "PK\x05\x06" + std::string(18, '\0')},
        {"text", "just some text, no archive at all"},
    };
    for (const auto& [label, bytes] : cases) {
        EXPECT_TRUE(ReadArchiveBytes(bytes, "a.zip").entries.empty()) << label;
    }
    // A missing file and a folder with a .zip name both end quietly with no events.
    EXPECT_TRUE(test::ReadArchive(dir / "missing.zip").entries.empty());
    EXPECT_TRUE(test::ReadArchive(dir.MakeFolder("folder.zip")).entries.empty());
}

// Where the scan has to search, a header lies anywhere in a block, or across two blocks.
struct SearchCase {
    const char* label;
    std::size_t stub;     // bytes before the first local header
    std::size_t dataSize; // of the one entry, whose local header claims 0 (a data descriptor)
};

TEST(ZipReader, FindsHeadersBySearchingWhereverTheyLie) {
    // The labels put the 4-byte local signature inside, across, or at the start of a 4000-byte
    // block; a stub of 3998 bytes leaves two signature bytes on each side of offset 4000.
    const SearchCase cases[] = {
        {"stub inside the first block", 100, 10},
        {"local signature across the first block boundary", 3998, 10},
        {"local header at the second block's start", 4000, 10},
        {"stub of several blocks", 10000, 10},
        // After the local header (30 + 5 bytes) the search blocks start at 35 and 35 + 3997; the central
        // signature at 35 + 7995 is cut by that second block's end.
        {"central signature across a search block boundary", 0, 7995},
        {"data of several blocks searched through", 0, 20000},
    };
    for (const auto& c : cases) {
        std::vector<ZipEntrySpec> entries{{"a.txt", Filler(c.dataSize), kDosA}};
        // A local compressed size of 0 gives the reader no length to skip, so it must search the
        // data for the next signature.
        entries[0].localCompressedSize = 0;
        const auto read = ReadArchiveBytes(BuildZip(entries, Filler(c.stub)), "a.zip");
        EXPECT_EQ(read.names, std::vector<std::string>{"a.txt"}) << c.label;
    }
}

TEST(ZipReader, DataDescriptorEntriesAreStillReportedFromTheCentralDirectory) {
    auto entries = ThreeEntries();
    for (auto& e : entries) {
        e.data = Filler(5000);
        e.localCompressedSize = 0;
    }
    EXPECT_EQ(ReadArchiveBytes(BuildZip(entries), "dd.zip").names.size(), 3u);
}

TEST(ZipReader, CentralHeadersThatFailTheirTestAreSkippedAndTheRestReported) {
    struct Case {
        const char* label;
        void (*damage)(ZipEntrySpec&);
    };
    const Case cases[] = {
        {"local offset not at a local signature", [](ZipEntrySpec& e) { e.localOffset = 3; }},
        {"local offset beyond the end of the file", [](ZipEntrySpec& e) { e.localOffset = 0x7FFFFFF0; }},
        {"file name length 0", [](ZipEntrySpec& e) { e.centralNameLengthZero = true; }},
    };
    for (const auto& c : cases) {
        auto entries = ThreeEntries();
        // Only the first entry is damaged; the two after it must still come out, in order.
        c.damage(entries[0]);
        EXPECT_EQ(ReadArchiveBytes(BuildZip(entries), "a.zip").names, (std::vector<std::string>{"dir/b.txt", "dir/"}))
            << c.label;
    }
}

TEST(ZipReader, ASizeBeyondTheEndOfTheFileEndsTheScan) {
    auto first = ThreeEntries();
    // 0xFFFFFFFF, the ZIP64 size marker, runs far past the end of this small file: the scan stops
    // before reporting anything, even the intact central headers.
    first[0].localCompressedSize = 0xFFFFFFFF;
    EXPECT_TRUE(ReadArchiveBytes(BuildZip(first), "zip64.zip").entries.empty());

    auto last = ThreeEntries();
    last[1].comment = "c";
    auto bytes = BuildZip(last);
    // The second central header claims a 60000-byte comment: the third one is never reached.
    const auto central = Offsets(bytes, "PK\x01\x02");
    // Offset 32 of a central header holds the little-endian file comment length: low byte 0x60 and
    // high byte 0xEA give 0xEA60, that is 60000.
    bytes[central[1] + 32] = '\x60';
    bytes[central[1] + 33] = '\xEA';
    EXPECT_EQ(ReadArchiveBytes(bytes, "a.zip").names, (std::vector<std::string>{"a.txt", "dir/b.txt"}));
}

TEST(ZipReader, NamesAreDecodedFromCodePage932UpToTheFirstNul) {
    // Each stored byte string is paired with the UTF-8 name the reader must report; EF BF BD is
    // U+FFFD.
    const std::pair<std::string, std::string> cases[] = {
        {"\x8E\xCA\x90\x5E.jpg", "写真.jpg"},
        {"\x95\x5C\\x.txt", "表\\x.txt"}, // a trail byte 0x5C is no separator, and separators stay as stored
        {std::string("abc\0def", 7), "abc"},
        {std::string("\0abc", 4), ""}, // only the stored length has to be above 0
        {"a\x85\x40"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                              // no character in that code page, yet the entry keeps a name
        {"a\xE4.txt", "a\xEF\xBF\xBD.txt"}, // a lead byte before a byte that cannot follow it keeps that byte
    };
    for (const auto& [stored, expected] : cases) {
        const auto read = ReadArchiveBytes(BuildZip({{stored, "data"}}), "n.zip");
        EXPECT_EQ(read.names, std::vector<std::string>{expected});
    }
}

TEST(ZipReader, TheKindOfArchiveComesFromTheNameEndingInAnyLetterCase) {
    const std::string bytes = BuildZip(ThreeEntries());
    // The same bytes count as ZIP only for a name ending in .zip in any letter case.
    EXPECT_EQ(ReadArchiveBytes(bytes, "UPPER.ZIP").names.size(), 3u);
    EXPECT_EQ(ReadArchiveBytes(bytes, "Mixed.Zip").names.size(), 3u);
    EXPECT_TRUE(ReadArchiveBytes(bytes, "a.lzh").entries.empty());
    EXPECT_TRUE(ReadArchiveBytes(bytes, "a.jar").entries.empty());
}

TEST(ZipReader, EntryDataBeyondTheBlockAfterEachHeaderIsNeverRead) {
    auto entries = ThreeEntries();
    for (auto& e : entries) {
        // 1 << 20 is 1048576 bytes per entry, so reading any entry's data would pass the bound
        // below by far.
        e.data = Filler(1 << 20);
    }
    test::TempDir dir;
    const std::string path = dir.MakeFile("big.zip", BuildZip(entries));
    test::CountingFileSystem fs;
    TZipThread reader(fs, test::TokyoZone());
    reader.FileName = path;
    int count = 0;
    reader.OnZipHeader = [&count](TZipThread&, const TZipHeader&) { ++count; };
    // Execute is called directly rather than through Start, so the scan is over when it returns.
    reader.Execute();
    EXPECT_EQ(count, 3);
    // Even by the block scan: a block at each local header, at each central header and at the end record.
    EXPECT_LT(fs.bytes, 7u * 4000 + 3u * 200);
}

TEST(ZipReader, AnErrorInTheHandlerEndsTheScanQuietlyKeepingTheEntriesBefore) {
    auto entries = ThreeEntries();
    // A DOS value of 0 has month 0 and day 0, which DosDateTimeToDateTime rejects with an error
    // naming DOS.
    entries[1].dosDateTime = 0; // month 0, day 0
    test::TempDir dir;
    TZipThread reader(SystemFileSystem(), test::TokyoZone());
    reader.FileName = dir.MakeFile("bad-date.zip", BuildZip(entries));
    std::vector<TDateTime> dates;
    int calls = 0;
    reader.OnZipHeader = [&](TZipThread&, const TZipHeader& header) {
        ++calls;
        // For the second entry calls is raised before this conversion throws, so two calls leave
        // one date.
        dates.push_back(DosDateTimeToDateTime(header.FileHeader.LastModFileDateTime));
    };
    // The handler's error ends the scan on the reader's thread and is kept in ErrorMessage rather
    // than thrown here.
    reader.Start();
    reader.WaitFor();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dates, std::vector<TDateTime>{DosDateTimeToDateTime(kDosA)});
    EXPECT_NE(reader.ErrorMessage().find("DOS"), std::string::npos);
}

TEST(ZipReader, RunsOnItsOwnThreadWithTheSameEntriesInTheSameOrder) {
    test::TempDir dir;
    const std::string path = dir.MakeFile("a.zip", BuildZip(ThreeEntries()));
    std::vector<std::string> names;
    std::thread::id readerThread;
    {
        TZipThread reader;
        reader.FileName = path;
        reader.OnZipHeader = [&](TZipThread&, const TZipHeader& header) {
            names.push_back(header.FileName);
            readerThread = std::this_thread::get_id();
        };
        reader.Start();
        reader.WaitFor();
    }
    EXPECT_EQ(names, test::ReadArchive(path).names);
    EXPECT_NE(readerThread, std::this_thread::get_id());
}

TEST(ZipReader, ProgressRisesAndStaysWithinAHundredEvenPastADamagedSize) {
    auto entries = ThreeEntries();
    entries[2].data = Filler(9000);
    // The last entry's local size claims 0xFFFFFFFF bytes, past the end of the file; progress must
    // still stay within 100.
    entries[2].localCompressedSize = 0xFFFFFFFF;
    test::TempDir dir;
    TZipThread reader;
    reader.FileName = dir.MakeFile("a.zip", BuildZip(entries));
    std::vector<std::int32_t> values;
    reader.OnProgress = [&values](TZipThread&, std::int32_t v) { values.push_back(v); };
    reader.Execute();
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_GE(values.front(), 0);
    EXPECT_EQ(values.back(), 100);
}

} // namespace
} // namespace quivet
