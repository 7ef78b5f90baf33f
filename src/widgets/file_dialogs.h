// The file-open and file-save questions of the window's commands, with their default extension and filters.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace quivet {

struct FileQuestion {
    QString defaultSuffix;  // "fl", "csv"
    QString initialFile;    // FListFile, ResultFileName
    QStringList filters;    // "フォルダリスト (*.fl)"
    int selectedFilter = 0; // index into `filters`
};

// The chosen existing file, or empty when cancelled.
QString AskFileToOpen(QWidget* parent, const FileQuestion& question);
// The chosen file name in an existing folder (an existing file confirmed for overwriting), or empty.
QString AskFileToSave(QWidget* parent, const FileQuestion& question);

} // namespace quivet
