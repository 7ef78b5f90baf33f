#include "run/result_file.h"

#include "export/output_file.h"
#include "export/result_export.h"
#include "run/results_model.h"
#include "widgets/qt_text.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace quivet {
namespace {

bool Put(std::FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

} // namespace

void SaveResultsToFile(const TResultsModel& results, const std::string& fileName, const RowsInOrder& rowsInOrder,
                       ExportCaptions captions) {
    const ExportFormat format = FormatForFileName(fileName);
    // A failure here shows up as the write's own failure just below.
    QDir().mkpath(QFileInfo(QStr(fileName)).absolutePath());
    // Streamed, so that saving a huge list does not hold its whole text in memory next to the list.
    WriteOutputFile(fileName, [&](std::FILE* file) {
        if (!Put(file, "\xEF\xBB\xBF") ||
            !Put(file, captions == ExportCaptions::Interface
                           ? results.ExportHeader(format)
                           : FormatResultHeader(ResultColumnCaptions(results.HasFileRows()), format))) {
            return false;
        }
        if (rowsInOrder) {
            return Put(file, rowsInOrder(format));
        }
        for (int row = 0; row < results.Count(); ++row) {
            if (!Put(file, FormatResultRow(results.ExportRow(row), format))) {
                return false;
            }
        }
        return true;
    });
}

} // namespace quivet
