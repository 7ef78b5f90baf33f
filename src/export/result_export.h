// The text form of a results list: TSV for the clipboard and files, CSV for files named ".csv".
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quivet {

// The result mark of an exported row: "" stamped, "-" left out by a rule, "!" not stamped.
enum class ResultMark { Stamped, Ignored, NotStamped };

struct ResultRow {
    std::string path;
    // Last-write, previous last-write, creation, previous creation: "yyyy/MM/dd HH:mm:ss" or empty.
    std::array<std::string, 4> dates;
    ResultMark mark = ResultMark::Stamped;
};

enum class ExportFormat { Tsv, Csv };

// "フォルダ名", or "フォルダ名／ファイル名" once the list holds a file row.
std::string FirstColumnCaption(bool hasFileRows);
// The five column captions of the results list, in column order.
std::array<std::string, 5> ResultColumnCaptions(bool hasFileRows);
std::string_view MarkText(ResultMark mark);

// CSV when the extension of the last path component is ".csv" in any letter case, else TSV.
ExportFormat FormatForFileName(std::string_view fileName);

// One line of cells with its CR LF. Every CSV cell is put in double quotes with its inner quotes doubled (RFC
// 4180), so quotes, commas and line breaks in names read back as they are. A TSV cell holding a TAB, CR or LF is
// quoted the same way, as spreadsheets read TSV; every other TSV cell is written unchanged. Bytes that are not
// valid UTF-8 (names on POSIX are bytes) are written as U+FFFD, one for each such byte.
std::string FormatResultLine(const std::vector<std::string>& cells, ExportFormat format);
std::string FormatResultRow(const ResultRow& row, ExportFormat format);
std::string FormatResultHeader(const std::array<std::string, 5>& captions, ExportFormat format,
                               const std::string& markCaption = "結果");

// Header and rows, without a byte-order mark (the clipboard form when TSV).
std::string BuildResultText(const std::vector<ResultRow>& rows, bool hasFileRows, ExportFormat format);

// Creates the folder of `fileName` with any missing parents; throws std::runtime_error naming the file.
void CreateParentFolders(const std::string& fileName);

// Writes the rows to a file as UTF-8 with byte-order mark, TSV or CSV by the name, creating missing parent
// folders; written as WriteOutputFile does (a device or FIFO in place, a regular file replaced atomically). Throws
// std::runtime_error naming the file and the reason.
void SaveListToFile(const std::vector<ResultRow>& rows, bool hasFileRows, const std::string& fileName);

} // namespace quivet
