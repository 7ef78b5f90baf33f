/*
 * Tests the export of the result list. BuildResultText and FormatResultLine turn rows into TSV or
 * CSV text with a header and CRLF line ends. FormatForFileName picks the format from the file
 * name. SaveListToFile writes the text to disk after a UTF-8 byte order mark. The cases pin down
 * quoting, the replacement of invalid UTF-8 bytes, and how a target that cannot be written is
 * handled.
 */
#include "export/result_export.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quivet {
namespace {

std::vector<ResultRow> SampleRows() {
    // Three rows, one per mark; the expected text shows Stamped as an empty first cell, Ignored as
    // "-" and NotStamped as "!".
    return {
        {"/p/a", {"2021/03/01 12:00:00", "2020/01/01 00:00:00", "", ""}, ResultMark::Stamped},
        {"/p/a/x.bak", {"2020/01/01 00:00:00", "2020/01/01 00:00:00", "", ""}, ResultMark::Ignored},
        {"/p", {"2019/01/01 00:00:00", "2019/01/01 00:00:00", "2018/01/01 00:00:00", ""}, ResultMark::NotStamped},
    };
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ResultExport, TsvAndCsvText) {
    const std::vector<ResultRow> rows = SampleRows();
    EXPECT_EQ(BuildResultText(rows, false, ExportFormat::Tsv),
              "結果\tフォルダ名\t更新日時\t元更新日時\t作成日時\t元作成日時\r\n"
              "\t/p/a\t2021/03/01 12:00:00\t2020/01/01 00:00:00\t\t\r\n"
              "-\t/p/a/x.bak\t2020/01/01 00:00:00\t2020/01/01 00:00:00\t\t\r\n"
              "!\t/p\t2019/01/01 00:00:00\t2019/01/01 00:00:00\t2018/01/01 00:00:00\t\r\n");
    // With the second argument true, the header's second column names files as well as folders;
    // CSV quotes every cell, empty ones included.
    EXPECT_EQ(BuildResultText({rows[0]}, true, ExportFormat::Csv),
              "\"結果\",\"フォルダ名／ファイル名\",\"更新日時\",\"元更新日時\",\"作成日時\",\"元作成日時\"\r\n"
              "\"\",\"/p/a\",\"2021/03/01 12:00:00\",\"2020/01/01 00:00:00\",\"\",\"\"\r\n");
    // An empty row list still yields the header line.
    EXPECT_EQ(BuildResultText({}, false, ExportFormat::Tsv),
              "結果\tフォルダ名\t更新日時\t元更新日時\t作成日時\t元作成日時\r\n");
}

// TSV quotes a cell only when it holds a tab, CR or LF, and only then doubles inner quotes, as the
// "/p/\"x\"\ty" case shows.
TEST(ResultExport, TsvQuotesOnlyCellsWithTabsOrLineBreaks) {
    struct Case {
        std::string cell;
        std::string written;
    } cases[] = {
        {"/p/plain", "/p/plain"},
        {"/p/say \"hi\"", "/p/say \"hi\""}, // a quote alone needs no quoting
        {"/p/a\tb", "\"/p/a\tb\""},
        {"/p/a\nb", "\"/p/a\nb\""},
        {"/p/a\rb", "\"/p/a\rb\""},
        {"/p/\"x\"\ty", "\"/p/\"\"x\"\"\ty\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // A line may have fewer than six cells; only the cells given are written, joined by tabs.
        EXPECT_EQ(FormatResultLine({"!", c.cell, "2020/01/01 00:00:00"}, ExportFormat::Tsv),
                  "!\t" + c.written + "\t2020/01/01 00:00:00\r\n")
            << c.cell;
    }
}

// POSIX names may hold quotes and commas: each CSV cell is quoted with its inner quotes doubled, so a name
// reads back as itself and its row keeps six cells.
TEST(ResultExport, CsvDoublesInnerQuotes) {
    struct Case {
        std::string cell;
        std::string written;
    } cases[] = {
        {"/p/quo\"te", "\"/p/quo\"\"te\""}, {"\"", "\"\"\"\""},
        {"/p/\"\"", "\"/p/\"\"\"\"\""},     {"/p/a,b", "\"/p/a,b\""},
        {"/p/a\r\nb", "\"/p/a\r\nb\""},     {"", "\"\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatResultLine({"!", c.cell}, ExportFormat::Csv), "\"!\"," + c.written + "\r\n") << c.cell;
    }
}

// Text declared UTF-8 carries no stray bytes: each byte of a name that is not valid UTF-8 shows as U+FFFD.
TEST(ResultExport, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // Each invalid byte is replaced on its own, so a two-byte sequence cut short yields two
    // replacement characters, not one.
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string cell;
        std::string shown;
    } cases[] = {
        {"/p/caf\xE9", "/p/caf" + fffd}, // Latin-1
        // "ファイル" in Shift_JIS: its ASCII second bytes stay, the others are replaced
        {"/p/\x83\x74\x83\x40\x83\x43\x83\x8B", "/p/" + fffd + "t" + fffd + "@" + fffd + "C" + fffd + fffd},
        {"/p/\xE3\x81", "/p/" + fffd + fffd},            // cut short
        {"/p/\xC0\xAF", "/p/" + fffd + fffd},            // overlong "/"
        {"/p/\xED\xA0\x80", "/p/" + fffd + fffd + fffd}, // a surrogate
        {"/p/ファイル" + fffd, "/p/ファイル" + fffd},    // valid text stays as it is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatResultLine({c.cell}, ExportFormat::Tsv), c.shown + "\r\n") << c.cell;
        // The same replacement applies in CSV, inside the quotes.
        EXPECT_EQ(FormatResultLine({c.cell}, ExportFormat::Csv), "\"" + c.shown + "\"\r\n") << c.cell;
    }
}

TEST(ResultExport, FormatByExtension) {
    struct Case {
        const char* name;
        ExportFormat format;
    } cases[] = {
        {"r.csv", ExportFormat::Csv},  {"/a/R.CSV", ExportFormat::Csv}, {"r.CsV", ExportFormat::Csv},
        {"r.txt", ExportFormat::Tsv},  {"r", ExportFormat::Tsv},        {"/a.csv/r", ExportFormat::Tsv},
        {"r.csvx", ExportFormat::Tsv}, {".csv", ExportFormat::Csv},
    };
    // Only the last path component's extension counts, compared without regard to case, and it
    // must be exactly csv: "/a.csv/r" and "r.csvx" give TSV, while ".csv" alone gives CSV.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatForFileName(c.name), c.format) << c.name;
    }
}

TEST(ResultExport, SaveCreatesFoldersWritesBomAndReplaces) {
    test::TempDir dir;
    // The upper-case .CSV ending must still select CSV, and both folders above the file are
    // missing, so the save has to create them.
    const std::string file = dir / "new/deeper/OUT.CSV";
    SaveListToFile(SampleRows(), false, file);
    const std::string bytes = ReadAll(file);
    // EF BB BF is the UTF-8 byte order mark; after it, the bytes must equal the built text
    // exactly.
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(bytes.substr(3), BuildResultText(SampleRows(), false, ExportFormat::Csv));

    // Saving an empty list over the existing file replaces all of it, leaving only the mark and
    // the header.
    SaveListToFile({}, false, file);
    EXPECT_EQ(ReadAll(file).substr(3), BuildResultText({}, false, ExportFormat::Csv));
}

TEST(ResultExport, UnwritableTargetThrowsAndKeepsNothingHalfWritten) {
    test::TempDir dir;
    const std::string blocker = dir.MakeFile("blocker", "keep");
    // blocker is a regular file, so no folder can be made under it; the save must throw and leave
    // blocker's contents untouched.
    EXPECT_THROW(SaveListToFile(SampleRows(), false, blocker + "/r.txt"), std::runtime_error);
    EXPECT_EQ(ReadAll(blocker), "keep");
}

} // namespace
} // namespace quivet
