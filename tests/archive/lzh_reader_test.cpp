/*
 * Tests the LHA path of TZipThread on archives built with BuildLzh: how each header level gives
 * its name, directory and date, that known method ids are accepted, that damaged or invalid
 * headers are skipped with the search resuming right after them, that entry data is passed by its
 * size rather than searched, and that an exception from the OnZipHeader handler ends the scan as
 * its error message. ReadArchiveBytes reads in the Tokyo zone, so Unix and FILETIME times are
 * shown at UTC+9.
 */
#include "archive/zip_thread.h"

#include "archive_builder.h"
#include "archive_reading.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace quivet {
namespace {

using test::BuildLzh;
using test::BuildLzhHeader;
using test::LzhEntrySpec;
using test::ReadArchiveBytes;

constexpr std::uint32_t kUnix20210115 = 1610685930; // 2021-01-15 04:45:30 UTC
// 2020-07-01 00:00:00 UTC as a file time.
constexpr std::uint64_t kFileTime20200701 = (1593561600ULL + 11644473600ULL) * 10000000ULL;

TDateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *EncodeDateTime({year, month, day, hour, minute, second, 0});
}

// A level-2 entry with a Unix time and 14 bytes of data; an empty directory adds no 0x02 header.
LzhEntrySpec Level2(std::string name, std::string directory = {}) {
    LzhEntrySpec e;
    e.level = 2;
    e.name = std::move(name);
    e.directory = std::move(directory);
    e.time = kUnix20210115;
    e.data = "level two data";
    return e;
}

// A level 0 or 1 entry whose time field holds the DOS value of 2021-01-15 13:45:30 as it is.
LzhEntrySpec Level01(int level, std::string name) {
    LzhEntrySpec e;
    e.level = level;
    e.name = std::move(name);
    e.time = test::kDos20210115;
    e.data = "old level data";
    return e;
}

// Little-endian, least significant byte first, as a 0x41 header stores its times.
std::string Le64(std::uint64_t v) {
    std::string out;
    for (int i = 0; i < 8; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return out;
}

// Creation, last write and last access, as a 0x41 header holds them.
test::LzhExtendedHeader WindowsTimes(std::uint64_t lastWrite) {
    // Creation and last access are the nonzero 1 and 2, so only the last write decides whether the
    // reader falls back to the Unix time.
    return {0x41, Le64(1) + Le64(lastWrite) + Le64(2)};
}

TEST(LzhReader, Level2EntriesTakeTheirUnixTimeInLocalTimeAndTheirDirectory) {
    // Built alone only for its size, which is where the second header must start.
    const std::string first = BuildLzhHeader(Level2("a.txt", "photos\xFF"
                                                             "2021\xFF"));
    const std::string bytes = BuildLzh({Level2("a.txt", "photos\xFF"
                                                        "2021\xFF"),
                                        Level2("b.txt")});
    const auto read = ReadArchiveBytes(bytes, "two.lzh");
    // 0xFF separates the directory's parts and becomes "/", and the trailing separator leaves no
    // empty part before the name.
    ASSERT_EQ(read.names, (std::vector<std::string>{"photos/2021/a.txt", "b.txt"}));
    const std::int64_t positions[] = {0, static_cast<std::int64_t>(first.size())};
    for (std::size_t i = 0; i < 2; ++i) {
        const TZipHeader& e = read.entries[i];
        EXPECT_EQ(e.Pos, positions[i]);
        // 1610685930 is 04:45:30 UTC, which is 13:45:30 at UTC+9; the DOS field is encoded from
        // that local time and so equals kDos20210115.
        EXPECT_EQ(e.DateTime, Date(2021, 1, 15, 13, 45, 30));
        EXPECT_EQ(e.FileHeader.LastModFileDateTime, test::kDos20210115);
        // "level two data" is 14 bytes.
        EXPECT_EQ(e.FileHeader.UncompressedSize, 14u);
        // Both ZIP signatures stay 0 for an entry that came from an LHA header.
        EXPECT_EQ(e.FileHeader.CentralFileHeaderSignature, 0u);
        EXPECT_EQ(e.LocalFileHeader.LocalFileHeaderSignature, 0u);
        EXPECT_EQ(e.LzhHeader2.Method(), "-lh0-");
        EXPECT_EQ(e.LzhHeader2.Level, 2);
        EXPECT_EQ(e.LzhHeader2.LastModFileDateTime, kUnix20210115);
    }
}

TEST(LzhReader, AWindowsTimeHeaderGivesTheDateUnlessItHoldsNoUsableTime) {
    struct Case {
        const char* label;
        std::uint64_t lastWrite;
        TDateTime expected;
    };
    // The FILETIME of 2020-07-01 00:00 UTC gives 09:00 local; a zero or an all-ones value, which
    // no calendar date holds, leaves the Unix-time date in place.
    const Case cases[] = {
        {"last write time in local time", kFileTime20200701, Date(2020, 7, 1, 9)},
        {"zero: the Unix time counts", 0, Date(2021, 1, 15, 13, 45, 30)},
        {"beyond the calendar: the Unix time counts", 0xFFFFFFFFFFFFFFFFULL, Date(2021, 1, 15, 13, 45, 30)},
    };
    for (const auto& c : cases) {
        auto entry = Level2("a.txt");
        entry.extra.push_back(WindowsTimes(c.lastWrite));
        const auto read = ReadArchiveBytes(BuildLzh({entry}), "a.lzh");
        ASSERT_EQ(read.entries.size(), 1u) << c.label;
        EXPECT_EQ(read.entries[0].DateTime, c.expected) << c.label;
    }
}

TEST(LzhReader, Levels0And1KeepTheStoredDosValueAndNoDateTime) {
    auto level1 = Level01(1, "base.txt");
    level1.directory = "dir\xFF";
    // The level-0 name carries its whole path with backslashes, and the level-1 directory header
    // gives "dir/".
    const auto read = ReadArchiveBytes(BuildLzh({Level01(0, "top\\sub\\a.txt"), level1}), "old.lzh");
    ASSERT_EQ(read.names, (std::vector<std::string>{"top/sub/a.txt", "dir/base.txt"}));
    for (const auto& e : read.entries) {
        // Levels 0 and 1 set no DateTime, and their DOS value is kept exactly as stored.
        EXPECT_EQ(e.DateTime, 0.0);
        EXPECT_EQ(e.FileHeader.LastModFileDateTime, test::kDos20210115);
    }
    EXPECT_EQ(read.entries[1].LzhHeader2.Level, 1);
}

TEST(LzhReader, NamesAreDecodedFromCodePage932WithEachLevelsSeparatorMadeSlash) {
    auto level1 = Level01(1, "ignored");
    level1.extra.push_back({0x01, "\x8E\xCA\x90\x5E.jpg"}); // a name header replaces the base name
    // The level-1 name header replaces the base name "ignored", so the third entry has no
    // directory.
    const auto read = ReadArchiveBytes(
        BuildLzh({Level2("\x8E\xCA\x90\x5E.jpg", "\x95\x5C\xFF"), Level01(0, "\x95\x5C\\x.txt"), level1}), "j.lzh");
    // 0x5C as the trail byte of a character is no separator at level 0; at levels 1 and 2 "\" is no separator.
    EXPECT_EQ(read.names, (std::vector<std::string>{"表/写真.jpg", "表/x.txt", "写真.jpg"}));
}

TEST(LzhReader, EveryKnownMethodIdIsReadIncludingDirectories) {
    std::vector<LzhEntrySpec> entries;
    for (const char* method :
         {"-lh0-", "-lh1-", "-lh2-", "-lh3-", "-lh4-", "-lh5-", "-lh6-", "-lh7-", "-lhd-", "-lzs-", "-lz4-", "-lz5-"}) {
        entries.push_back(Level2(method));
        entries.back().method = method;
    }
    // Index 8 is -lhd-, the directory id, so its entry gets no data.
    entries[8].data.clear();
    EXPECT_EQ(ReadArchiveBytes(BuildLzh(entries), "m.lzh").names.size(), 12u);
}

// A header that is no valid entry is not reported, and the search finds the good header right after it.
struct DamagedCase {
    const char* label;
    std::string damaged;
};

// Each case is one header broken in one way; besides the flags LzhEntrySpec offers, several cases
// patch bytes at fixed offsets of a built header.
std::vector<DamagedCase> DamagedHeaders() {
    auto badCrc = Level2("bad-crc.txt");
    badCrc.badCheck = true;
    auto badSum = Level01(1, "bad-sum.txt");
    badSum.badCheck = true;
    badSum.directory = "never-read\xFF";
    auto level3 = Level2("level3.txt");
    level3.level = 3;
    auto unknownMethod = Level2("method.txt");
    unknownMethod.method = "-lh9-";
    auto noName = Level2("");
    auto shortLength = BuildLzhHeader(Level2("short.txt"));
    // Bytes 0 and 1 hold a level-2 header's total length, low byte first: 20 is below the 26 the
    // case requires.
    shortLength[0] = 20;
    shortLength[1] = 0;
    // Offset 24 holds the low byte of the first extended header's size, which at level 2 is the
    // CRC header.
    auto chainPastLength = BuildLzhHeader(Level2("chain.txt"));
    chainPastLength[24] = '\x40'; // the first extended header claims more bytes than the header holds
    auto tinyExtension = Level01(1, "tiny.txt");
    tinyExtension.extra.push_back({0x7F, ""});
    auto tiny = BuildLzhHeader(tinyExtension);
    // The level-1 base header's last two bytes size the first extended header: claim 2 bytes.
    const std::size_t baseSize = static_cast<unsigned char>(tiny[0]) + 2;
    tiny[baseSize - 2] = 2;
    // Byte 1 is the base header's byte sum; lowering it by 1 as the size byte drops from 3 to 2
    // keeps the checksum right, so only the extended header's size is wrong.
    tiny[1] = static_cast<char>(tiny[1] - 3 + 2);
    auto shortCrcHeader = Level2("crc.txt");
    auto shortCrc = BuildLzhHeader(shortCrcHeader);
    shortCrc[24] = 4; // a CRC header of 4 bytes has only one data byte
    auto shortTimes = Level2("times.txt");
    // Ten bytes, short of the 24 that three 8-byte times need.
    shortTimes.extra.push_back({0x41, std::string(10, '\1')});
    // The last three cases are no complete header: a method-like id in plain data, "-lh5-" at
    // offset 0 with no room for the bytes a header has before its method id, and a good header cut
    // to 30 bytes.
    return {
        {"header CRC does not match", BuildLzhHeader(badCrc)},
        {"level-1 checksum does not match", BuildLzhHeader(badSum)},
        {"level 3", BuildLzhHeader(level3)},
        {"unknown method id", BuildLzhHeader(unknownMethod)},
        {"no name", BuildLzhHeader(noName)},
        {"level-2 length below 26", shortLength},
        {"extended headers past the length", chainPastLength},
        {"level-1 extended header of 2 bytes", tiny},
        {"CRC header too short for its CRC", shortCrc},
        {"time header too short for its times", BuildLzhHeader(shortTimes)},
        {"method id in data", "some data -lzz- -l"},
        {"'-l' at the start of the file", "-lh5-"},
        {"header cut off", BuildLzhHeader(Level2("cut.txt")).substr(0, 30)},
    };
}

TEST(LzhReader, InvalidHeadersAreSkippedAndTheSearchGoesOnRightAfterThem) {
    for (const auto& c : DamagedHeaders()) {
        const std::string bytes = c.damaged + BuildLzh({Level2("good.txt")});
        const auto read = ReadArchiveBytes(bytes, "d.lzh");
        ASSERT_EQ(read.names, std::vector<std::string>{"good.txt"}) << c.label;
        // The good entry's Pos must equal the damaged bytes' length, showing the search resumed
        // right after them.
        EXPECT_EQ(read.entries[0].Pos, static_cast<std::int64_t>(c.damaged.size())) << c.label;
    }
}

TEST(LzhReader, ABadLevel1ChecksumLeavesItsExtendedHeadersUnread) {
    auto badSum = Level01(1, "bad-sum.txt");
    badSum.badCheck = true;
    // Its extended header would hold a valid header's bytes; read as a chain it would yield nothing anyway,
    // but searched for, the header inside is found.
    badSum.extra.push_back({0x7F, BuildLzhHeader(Level2("inside.txt"))});
    const auto read = ReadArchiveBytes(BuildLzh({badSum}), "d.lzh");
    // The entry with the bad checksum is dropped, and its extended-header bytes are then searched
    // like any other bytes, so the header inside is found.
    EXPECT_EQ(read.names, std::vector<std::string>{"inside.txt"});
}

TEST(LzhReader, EntryDataIsPassedBySeekingNotSearched) {
    auto first = Level2("first.txt");
    // The hidden header lies inside first's data; getting only first.txt and second.txt shows the
    // reader jumped the data by its size.
    first.data = "data holding a header: " + BuildLzhHeader(Level2("hidden.txt"));
    const auto read = ReadArchiveBytes(BuildLzh({first, Level2("second.txt")}), "a.lzh");
    EXPECT_EQ(read.names, (std::vector<std::string>{"first.txt", "second.txt"}));
}

TEST(LzhReader, HeadersAreFoundAcrossBlocksAndBehindLongData) {
    // Stub lengths one byte apart move the first header across nearby offsets, and 9000 puts it
    // further in; after.txt is found only if the 50000 bytes of data are passed.
    for (const std::size_t stub : {std::size_t{3995}, std::size_t{3996}, std::size_t{3997}, std::size_t{9000}}) {
        auto big = Level01(0, "big.bin");
        big.data = std::string(50000, 'z');
        const auto read = ReadArchiveBytes(std::string(stub, 'x') + BuildLzh({big, Level2("after.txt")}), "a.lzh");
        EXPECT_EQ(read.names, (std::vector<std::string>{"big.bin", "after.txt"})) << stub;
    }
}

TEST(LzhReader, APkBeforeTheFirstMethodIdInABlockMakesTheBlockHoldNoCandidate) {
    const std::string header = BuildLzh({Level2("a.txt")});
    // A leading "PK" hides the only header in the block; a trailing one, after the method id,
    // leaves it found.
    EXPECT_TRUE(ReadArchiveBytes("PK" + header, "a.lzh").entries.empty());
    EXPECT_EQ(ReadArchiveBytes(header + "PK", "a.lzh").names.size(), 1u);
}

TEST(LzhReader, AnErrorInTheHandlerEndsTheScan) {
    test::TempDir dir;
    const std::string path = dir.MakeFile("a.lzh", BuildLzh({Level2("a.txt"), Level2("b.txt")}));
    // Default-constructed, unlike ReadArchive's reader, which is given a file system and a zone.
    TZipThread reader;
    reader.FileName = path;
    int calls = 0;
    reader.OnZipHeader = [&calls](TZipThread&, const TZipHeader&) {
        ++calls;
        // Throwing on the first entry must stop the scan before b.txt and leave the exception's
        // message as the error.
        throw std::runtime_error("handler failed");
    };
    reader.Execute();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reader.ErrorMessage(), "handler failed");
}

} // namespace
} // namespace quivet
