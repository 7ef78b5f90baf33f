// Undo journals in the desktop program: every real run writes one, and the File menu undoes the last run.
#include "app/main_window.h"

#include "journal/journal_folder.h"
#include "run/report_row.h"
#include "run/results_model.h"
#include "session/undo_session.h"
#include "vocabulary/file_time_conversion.h"
#include "widgets/qt_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>

#include <memory>

namespace quivet {
namespace {

// Status refresh period in milliseconds while an undo runs; the timer calls ShowUndoProgress at
// this rate.
constexpr int kProgressIntervalMs = 200;

// The run's start in local time as the results list shows dates.
QString StartText(const UndoJournal& journal) {
    // A journal with no recorded start shows a fixed placeholder instead of a date.
    if (!journal.started) {
        return QCoreApplication::translate("quivet::TfrmQuivet", "(日時不明)");
    }
    // The stored start, paired with 0, becomes a file time, which is then shown as a local date in
    // the system time zone.
    const FileTime started = FileTimeFromExact({*journal.started, 0});
    return QStr(FormatDateTimeText(FileTimeToLocalDateTime(started, SystemTimeZone())));
}

std::vector<std::string> KeptJournals() {
    // With no default journal folder there is nothing to undo, so the result is an empty list
    // rather than an error; both the File-menu undo and the earlier-runs menu build on this list.
    const std::optional<std::string> folder = DefaultJournalFolder();
    return folder ? UndoableJournals(*folder) : std::vector<std::string>{};
}

} // namespace

// What the undo thread hands back to the window.
struct TfrmQuivet::UndoOutput {
    std::vector<QueuedReport> reports;
};

// A run goes ahead only if its journal opens; otherwise the exception text is kept or shown and
// false is returned.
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
            // An interactive run gets a dialog whose message puts the fixed explanation before the
            // exception text.
            ShowError(message);
        }
        return false;
    }
}

void TfrmQuivet::actUndoLastRunExecute() {
    // The list is newest first, as the earlier-runs menu shows it, so front() is the last run.
    const std::vector<std::string> journals = KeptJournals();
    if (journals.empty()) {
        QMessageBox::information(this, windowTitle(), tr("元に戻せる実行はありません。"));
        return;
    }
    UndoJournalFile(journals.front());
}

// The kept journals, newest first, each with its run's start and item count; an undone one is no longer listed.
void TfrmQuivet::FillUndoEarlierMenu() {
    // The menu is rebuilt on each fill, so it reflects the journals that exist now.
    mnuUndoEarlier->clear();
    for (const std::string& path : KeptJournals()) {
        try {
            // Opened with true, unlike UndoJournalFile which passes false; here only the journal's
            // start and entry count are read.
            const UndoSession journal(path, true);
            QAction* item = mnuUndoEarlier->addAction(tr("%1 の実行 (%2 個の項目)")
                                                          .arg(StartText(journal.Journal()))
                                                          .arg(QLocale().toString(journal.Journal().entries.size())));
            // The path is captured by value, so each action keeps naming its own journal after the
            // loop moves on.
            connect(item, &QAction::triggered, this, [this, path] { UndoJournalFile(path); });
        } catch (const std::exception&) {
            continue; // a journal that cannot be read is offered by no one
        }
    }
    // When every journal is missing or unreadable, a disabled entry says so instead of leaving the
    // submenu empty.
    if (mnuUndoEarlier->isEmpty()) {
        mnuUndoEarlier->addAction(tr("元に戻せる実行はありません。"))->setEnabled(false);
    }
}

// Opens the journal, asks for confirmation, locks the window and starts the undo; UndoFinished
// later collects the rows and unlocks.
void TfrmQuivet::UndoJournalFile(const std::string& path) {
    std::unique_ptr<UndoSession> undo;
    try {
        // A journal that fails to open is reported with its path, and nothing in the window
        // changes.
        undo = std::make_unique<UndoSession>(path, false);
    } catch (const std::exception& error) {
        ShowError(QStr(path) + QStringLiteral(": ") + QStr(error.what()));
        return;
    }
    const QString question = tr("%1 の実行で変更された %2 個の項目の日時を元に戻します。\n"
                                "その後に変更された項目はそのまま残します。よろしいですか?")
                                 .arg(StartText(undo->Journal()))
                                 .arg(undo->Journal().entries.size());
    // Anything but Ok, including closing the box, returns before any state is touched.
    if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Ok | QMessageBox::Cancel) !=
        QMessageBox::Ok) {
        return;
    }
    // The old results go and the run controls are locked before starting; only Stop stays usable.
    _results->Clear();
    _results->SetHasFileRows(false);
    EnableRunLocks(false);
    actStop->setEnabled(true);
    ShowProgress(true);
    // A journal of a million items takes a while: the window stays responsive, counts, and can stop it.
    _undo = std::move(undo);
    ShowUndoProgress();
    // UniqueConnection keeps a second undo from connecting the timeout handler twice.
    _undoProgress.callOnTimeout(this, &TfrmQuivet::ShowUndoProgress, Qt::UniqueConnection);
    _undoProgress.start(kProgressIntervalMs);
    // Shared by both callbacks, so the collected reports outlive this method until the queued
    // UndoFinished call has read them.
    auto output = std::make_shared<UndoOutput>();
    UndoEvents events;
    // Each undone item becomes one queued report; an entry marked as a folder gives a non-file
    // row.
    events.OnItem = [output](const UndoItem& item, const TTimeStampedEventArgs& args) {
        QueuedReport report;
        report.args = args;
        report.isFile = !item.entry->isFolder;
        output->reports.push_back(std::move(report));
    };
    events.OnEnded = [this, output] {
        // The end is handed to the window's event loop with a queued call, so results and widgets
        // are changed only there.
        QMetaObject::invokeMethod(
            this, [this, output] { UndoFinished(*output); }, Qt::QueuedConnection);
    };
    _undo->Start(std::move(events));
}

// Timer callback; once _undo is reset it does nothing, so a tick after the end leaves the final
// status alone.
void TfrmQuivet::ShowUndoProgress() {
    if (_undo) {
        const QString state = _undo->Stopped() ? tr("中止しています...") : tr("元に戻しています...");
        // Counts are grouped by the current locale, e.g. 1234 done of 5000 shows 1,234 / 5,000
        // with English settings.
        SetStatusText(state + QStringLiteral(" ") +
                      tr("%1 / %2 個")
                          .arg(QLocale().toString(static_cast<qulonglong>(_undo->Done())))
                          .arg(QLocale().toString(static_cast<qulonglong>(_undo->Journal().entries.size()))));
    }
}

void TfrmQuivet::UndoFinished(UndoOutput& output) {
    // Finish gives the counts and is called before Stopped is read and before the session is
    // released.
    const UndoCounts counts = _undo->Finish();
    const bool stopped = _undo->Stopped();
    _undo.reset();
    // _undo is already null here, so a tick that still arrives shows nothing.
    _undoProgress.stop();
    std::vector<ResultRecord> rows;
    rows.reserve(output.reports.size());
    bool fileRows = false;
    for (QueuedReport& report : output.reports) {
        // The file-rows flag turns on if any report is a file.
        fileRows = fileRows || report.isFile;
        rows.push_back(RecordFromReport(std::move(report), _extIcons));
    }
    _results->SetHasFileRows(fileRows);
    _results->Append(std::move(rows));
    ShowProgress(false);
    EnableRunLocks(true);
    actStop->setEnabled(false);
    // Saving is enabled because the list now holds this undo's rows.
    actSaveResults->setEnabled(true);
    // The wording depends on whether the undo was stopped; both forms give the restored,
    // kept-because-changed and failed counts.
    SetStatusText((stopped ? tr("元に戻すのを中止しました。 戻した項目 %1、変更されていたため残した項目 %2、失敗 %3")
                           : tr("元に戻しました。 戻した項目 %1、変更されていたため残した項目 %2、失敗 %3"))
                      .arg(counts.restored)
                      .arg(counts.kept)
                      .arg(counts.failed));
}

} // namespace quivet
