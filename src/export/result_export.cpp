/*
 * Turns result rows into TSV or CSV text. Each row becomes six cells (mark, path, four dates), and
 * FormatResultLine makes them valid UTF-8, quotes them as the format needs and ends the line with
 * CR LF. BuildResultText puts a header of matching captions first. SaveListToFile creates the
 * folders, picks the format from the file name, prefixes a UTF-8 byte-order mark and hands the
 * bytes to WriteOutputFile.
 */
#include "export/result_export.h"

#include "export/output_file.h"
#include "platform/text_codec.h"
#include "vocabulary/text_case.h"
#include "vocabulary/utf8_path.h"

#include <filesystem>
#include <stdexcept>

namespace quivet {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view LastComponent(std::string_view path) {
    // Both separators count, so "a\b/list.CSV" gives "list.CSV"; a name without either is returned
    // whole.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The cell in double quotes with its inner quotes doubled, as RFC 4180 and spreadsheets read it.
std::string Quoted(const std::string& cell) {
    // Example: the cell a"b comes out as "a""b".
    std::string quoted = "\"";
    for (const char c : cell) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

// A TSV cell that holds a TAB or a line break is quoted as spreadsheets read it, so its row stays one row.
std::string TsvCell(const std::string& cell) {
    return cell.find_first_of("\t\r\n") == std::string::npos ? cell : Quoted(cell);
}

// Names on POSIX are bytes; text declared UTF-8 shows each byte that is not part of valid UTF-8 as U+FFFD.
std::string Utf8Cell(const std::string& cell) {
    return IsValidUtf8(cell) ? cell : Utf16ToUtf8(Utf8ToUtf16(cell));
}

} // namespace

std::string FirstColumnCaption(bool hasFileRows) {
    return hasFileRows ? "フォルダ名／ファイル名" : "フォルダ名";
}

std::array<std::string, 5> ResultColumnCaptions(bool hasFileRows) {
    return {FirstColumnCaption(hasFileRows), "更新日時", "元更新日時", "作成日時", "元作成日時"};
}

std::string_view MarkText(ResultMark mark) {
    switch (mark) {
    case ResultMark::Stamped:
        return "";
    case ResultMark::Ignored:
        return "-";
    case ResultMark::NotStamped:
        break;
    }
    // NotStamped breaks out to here, as would any value outside the enum.
    return "!";
}

ExportFormat FormatForFileName(std::string_view fileName) {
    return EndsWithIgnoringCase(LastComponent(fileName), ".csv") ? ExportFormat::Csv : ExportFormat::Tsv;
}

std::string FormatResultLine(const std::vector<std::string>& cells, ExportFormat format) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The separator goes before every cell but the first, so an empty cell list gives a bare
        // CR LF.
        if (i > 0) {
            line += format == ExportFormat::Csv ? ',' : '\t';
        }
        const std::string cell = Utf8Cell(cells[i]);
        line += format == ExportFormat::Csv ? Quoted(cell) : TsvCell(cell);
    }
    line += kLineEnd;
    return line;
}

std::string FormatResultRow(const ResultRow& row, ExportFormat format) {
    return FormatResultLine(
        {std::string(MarkText(row.mark)), row.path, row.dates[0], row.dates[1], row.dates[2], row.dates[3]}, format);
}

std::string FormatResultHeader(const std::array<std::string, 5>& captions, ExportFormat format,
                               const std::string& markCaption) {
    std::vector<std::string> cells{markCaption};
    cells.insert(cells.end(), captions.begin(), captions.end());
    return FormatResultLine(cells, format);
}

std::string BuildResultText(const std::vector<ResultRow>& rows, bool hasFileRows, ExportFormat format) {
    std::string text = FormatResultHeader(ResultColumnCaptions(hasFileRows), format);
    for (const ResultRow& row : rows) {
        text += FormatResultRow(row, format);
    }
    return text;
}

void CreateParentFolders(const std::string& fileName) {
    const std::filesystem::path parent = PathFromUtf8(fileName).parent_path();
    std::error_code error;
    // A bare file name has an empty parent, so nothing is created. An existing folder is no error
    // for create_directories.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, error);
        if (error) {
            throw std::runtime_error(fileName + ": " + error.message());
        }
    }
}

void SaveListToFile(const std::vector<ResultRow>& rows, bool hasFileRows, const std::string& fileName) {
    // Must run before WriteOutputFile, which refuses a file whose folder does not exist.
    CreateParentFolders(fileName);
    std::string bytes(kUtf8Bom);
    bytes += BuildResultText(rows, hasFileRows, FormatForFileName(fileName));
    WriteOutputFile(fileName, bytes);
}

} // namespace quivet
