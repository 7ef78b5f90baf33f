// Undo journals in the desktop program: every real run writes one, and the File menu undoes the last run.
#include "app/main_window.h"

#include "journal/journal_folder.h"
#include "journal/journal_undo.h"
#include "run/report_row.h"
#include "run/results_model.h"
#include "settings/file_bytes.h"
#include "vocabulary/file_time_conversion.h"
#include "widgets/qt_text.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>

#include <memory>

namespace quivet {
namespace {

constexpr std::size_t kMaxJournalBytes = std::size_t{2} << 30;

// The run's start in local time as the results list shows dates.
QString StartText(const UndoJournal& journal) {
    if (!journal.started) {
        return QCoreApplication::translate("quivet::TfrmQuivet", "(日時不明)");
    }
    const FileTime started = FileTimeFromExact({*journal.started, 0});
    return QStr(FormatDateTimeText(FileTimeToLocalDateTime(started, SystemTimeZone())));
}

} // namespace

// What the undo thread hands back to the window.
struct TfrmQuivet::UndoOutput {
    std::vector<QueuedReport> reports;
    UndoCounts counts;
};

bool TfrmQuivet::OpenRunJournal(RunSession& run) {
    try {
        run.OpenJournal();
        return true;
    } catch (const std::exception& error) {
        const QString message = tr("元に戻すための記録を作成できないため、実行しません。\n") + QStr(error.what());
        if (_start) {
            // An unattended run never starts: program start reports this, and only this, and ends.
            _unattendedStartError = QStr(error.what());
        } else {
            ShowError(message);
        }
        return false;
    }
}

void TfrmQuivet::actUndoLastRunExecute() {
    const std::optional<std::string> folder = DefaultJournalFolder();
    const std::optional<std::string> latest = folder ? LatestJournal(*folder) : std::nullopt;
    if (!latest) {
        QMessageBox::information(this, windowTitle(), tr("元に戻せる実行はありません。"));
        return;
    }
    UndoJournal journal;
    try {
        journal = ParseJournal(ReadFileBytes(*latest, kMaxJournalBytes));
    } catch (const std::exception& error) {
        ShowError(QStr(*latest) + QStringLiteral(": ") + QStr(error.what()));
        return;
    }
    const QString question = tr("%1 の実行で変更された %2 個の項目の日時を元に戻します。\n"
                                "その後に変更された項目はそのまま残します。よろしいですか?")
                                 .arg(StartText(journal))
                                 .arg(journal.entries.size());
    if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Ok | QMessageBox::Cancel) !=
        QMessageBox::Ok) {
        return;
    }
    _results->Clear();
    _results->SetHasFileRows(false);
    EnableRunLocks(false);
    ShowProgress(true);
    SetStatusText(tr("元に戻しています..."));
    // A journal of a million items takes a while: the window stays responsive meanwhile.
    auto output = std::make_shared<UndoOutput>();
    _undoThread = std::thread([this, output, journal = std::move(journal)] {
        output->counts = UndoRun(SystemFileSystem(), journal, false, [&output](const UndoItem& item) {
            QueuedReport report;
            report.args = UndoReport(item, SystemTimeZone());
            report.isFile = !item.entry->isFolder;
            output->reports.push_back(std::move(report));
        });
        QMetaObject::invokeMethod(
            this, [this, output] { UndoFinished(*output); }, Qt::QueuedConnection);
    });
}

void TfrmQuivet::UndoFinished(UndoOutput& output) {
    _undoThread.join();
    std::vector<ResultRecord> rows;
    rows.reserve(output.reports.size());
    bool fileRows = false;
    for (QueuedReport& report : output.reports) {
        fileRows = fileRows || report.isFile;
        rows.push_back(RecordFromReport(std::move(report), _extIcons));
    }
    _results->SetHasFileRows(fileRows);
    _results->Append(std::move(rows));
    ShowProgress(false);
    EnableRunLocks(true);
    actSaveResults->setEnabled(true);
    SetStatusText(tr("元に戻しました。 戻した項目 %1、変更されていたため残した項目 %2、失敗 %3")
                      .arg(output.counts.restored)
                      .arg(output.counts.kept)
                      .arg(output.counts.failed));
}

} // namespace quivet
