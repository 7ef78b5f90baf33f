// The results list's commands: sorting by a column, its pop-up menu, opening a row, copying and saving.
#include "app/main_window.h"

#include "export/result_export.h"
#include "run/result_file.h"
#include "run/results_model.h"
#include "treeview/vst_utils.h"
#include "widgets/file_dialogs.h"
#include "widgets/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>

#include <stdexcept>

namespace quivet {

RowsInOrder TfrmQuivet::TreeRows() const {
    if (_vstUtils == nullptr || !_vstUtils->IsShown()) {
        return {}; // the list's own order, streamed row by row
    }
    return [this](ExportFormat format) {
        return format == ExportFormat::Csv ? _vstUtils->CSVString() : _vstUtils->TSVString();
    };
}

void TfrmQuivet::ListView1ColumnClick(int column) {
    _results->SortByColumn(column, _sortDescending); // the header's arrow follows the rows (ShowSortArrow)
    _sortDescending = !_sortDescending;
}

void TfrmQuivet::PopupMenu1Popup(const QPoint& global) {
    mnuDOpen->setEnabled(ListView1->selectionModel()->hasSelection());
    mnuCopy->setEnabled(_results->Count() > 0);
    PopupMenu1->exec(global);
}

void TfrmQuivet::mnuDOpenClick() {
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    if (!selected.isEmpty()) {
        _openInShell(QStr(_results->Row(selected.constFirst().row()).path));
    }
}

std::string TfrmQuivet::ResultsText(ExportFormat format) const {
    const RowsInOrder treeRows = TreeRows();
    if (!treeRows) {
        return _results->ExportText(format);
    }
    return _results->ExportHeader(format) + treeRows(format);
}

void TfrmQuivet::mnuCopyClick() {
    QGuiApplication::clipboard()->setText(QStr(ResultsText(ExportFormat::Tsv)));
}

void TfrmQuivet::SaveListToFile(const QString& fileName) const {
    try {
        SaveResultsToFile(*_results, StdStr(fileName), TreeRows(), ExportCaptions::Interface);
    } catch (const std::exception&) {
        // A log file that cannot be written leaves no trace; the run's end goes on.
    }
}

void TfrmQuivet::actSaveResultsExecute() {
    const QStringList filters = {tr("テキスト (タブ区切り) (*.txt)"), tr("CSV (カンマ区切り) (*.csv)")};
    const bool csv = ResultFileName.isEmpty() || ResultFileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    const QString fileName = AskFileToSave(this, {QStringLiteral("csv"), ResultFileName, filters, csv ? 1 : 0});
    if (fileName.isEmpty()) {
        return;
    }
    // Asked for by the user, so a failure is shown, unlike the silent log file at the end of a run.
    try {
        SaveResultsToFile(*_results, StdStr(fileName), TreeRows(), ExportCaptions::Interface);
    } catch (const std::exception& error) {
        ShowError(QString::fromStdString(error.what()));
    }
}

} // namespace quivet
