/*
 * Checks result export. BuildResultText turns rows into a header plus one CRLF-ended line per row,
 * and FormatResultLine quotes cells according to the format. FormatForFileName picks CSV or TSV
 * from the name's extension, and SaveListToFile writes a BOM followed by that text, creating
 * folders and replacing any earlier file. The expected strings show each row's mark in the first
 * column: Stamped leaves it empty, Ignored writes -, and NotStamped writes !.
 */
#include "files/result_export.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quivet {
namespace {

// Three rows, one per mark, with empty strings where a timestamp is absent; those still become
// empty columns.
std::vector<ResultRow> SampleRows() {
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
    // With the flag true, the second header also names files, and CSV quotes every cell, empty
    // ones included.
    EXPECT_EQ(BuildResultText({rows[0]}, true, ExportFormat::Csv),
              "\"結果\",\"フォルダ名／ファイル名\",\"更新日時\",\"元更新日時\",\"作成日時\",\"元作成日時\"\r\n"
              "\"\",\"/p/a\",\"2021/03/01 12:00:00\",\"2020/01/01 00:00:00\",\"\",\"\"\r\n");
    // An empty list still yields the header line.
    EXPECT_EQ(BuildResultText({}, false, ExportFormat::Tsv),
              "結果\tフォルダ名\t更新日時\t元更新日時\t作成日時\t元作成日時\r\n");
}

// TSV quotes a cell only when it holds a tab, CR or LF. Quotes inside a quoted cell are doubled,
// while a cell with quotes but no tab stays as written.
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
        // Only three cells are given here, and the line has as many columns as cells given, with
        // no padding to six.
        EXPECT_EQ(FormatResultLine({"!", c.cell, "2020/01/01 00:00:00"}, ExportFormat::Tsv),
                  "!\t" + c.written + "\t2020/01/01 00:00:00\r\n")
            << c.cell;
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
    for (const Case& c : cases) {
        EXPECT_EQ(FormatForFileName(c.name), c.format) << c.name;
    }
}

TEST(ResultExport, SaveCreatesFoldersWritesBomAndReplaces) {
    test::TempDir dir;
    const std::string file = dir / "new/deeper/OUT.CSV";
    SaveListToFile(SampleRows(), false, file);
    const std::string bytes = ReadAll(file);
    // The file starts with the three-byte UTF-8 byte order mark. The rest equals the CSV text,
    // with CSV chosen by the upper-case .CSV name.
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(bytes.substr(3), BuildResultText(SampleRows(), false, ExportFormat::Csv));

    SaveListToFile({}, false, file);
    // A second save with no rows replaces the longer file with the header alone.
    EXPECT_EQ(ReadAll(file).substr(3), BuildResultText({}, false, ExportFormat::Csv));
}

TEST(ResultExport, UnwritableTargetThrowsAndKeepsNothingHalfWritten) {
    test::TempDir dir;
    const std::string blocker = dir.MakeFile("blocker", "keep");
    // A regular file used as a folder in the path makes folder creation fail; the exception
    // propagates and the file keeps its bytes.
    EXPECT_THROW(SaveListToFile(SampleRows(), false, blocker + "/r.txt"), std::runtime_error);
    EXPECT_EQ(ReadAll(blocker), "keep");
}

} // namespace
} // namespace quivet
