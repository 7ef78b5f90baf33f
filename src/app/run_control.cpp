// Run control: starting the engine from the window's state, rows arriving, stopping, the end of a run, closing.
#include "app/main_window.h"

#include "app/folder_list_panel.h"
#include "launch/environment_text.h"
#include "launch/exit_status.h"
#include "platform/path_info.h"
#include "run/failure_caption.h"
#include "run/report_row.h"
#include "run/result_file.h"
#include "run/results_model.h"
#include "run/status_line.h"
#include "treeview/vst_utils.h"
#include "vocabulary/text_lines.h"
#include "widgets/qt_text.h"
#include "widgets/shell_tree_view.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolButton>

#include <cstdio>

namespace quivet {
namespace {

constexpr int kDrainIntervalMs = 20;
// One drain hands at most this much work to the list, so the window keeps answering during huge runs.
constexpr qint64 kDrainBudgetMs = 40;
constexpr std::size_t kTakeAtOnce = 4096;

} // namespace

// The end of an unattended run: its result file, then the status that tells a script how it went.
int TfrmQuivet::FinishUnattendedRun(bool stopped) {
    // A stopped run leaves items unstamped as surely as a failed write does.
    int status = stopped || _results->NotStampedCount() > 0 ? kExitNotStamped : kExitDone;
    if (!ResultFileName.isEmpty()) {
        try {
            SaveResultsToFile(*_results, StdStr(ResultFileName));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "quivet: %s\n", error.what());
            status = kExitOutputFailed;
        }
    }
    return status;
}

RunRequest TfrmQuivet::WindowRunRequest() const {
    RunRequest request;
    request.option = CollectOptions();
    request.folders =
        IsFolderListShown() ? SplitLines(StdStr(CheckedFolderText())) : std::vector{StdStr(ShellTreeView1->Path())};
    if (_vstUtils != nullptr) {
        _vstUtils->ApplyManualStamping(request);
    }
    return request;
}

void TfrmQuivet::actStartExecute() {
    auto run = std::make_unique<RunSession>(WindowRunRequest());
    if (!OpenRunJournal(*run)) {
        return;
    }
    _run = std::move(run);
    _results->Clear();
    SetStatusText(ShellTreeView1->Path());
    RunEvents events;
    events.OnItem = [this](const TTimeStampedEventArgs& args, int folderIndex) {
        QuivetTimeStamped(args, folderIndex);
    };
    // The end mark follows the last report through the same queue.
    events.OnEnded = [this] { _reports.PushEnd(); };
    // Another run is dating one of the trees: this one waits (中止 ends the wait), and says so.
    events.OnTreeBusy = [this](const std::string& path) {
        QMetaObject::invokeMethod(
            this, [this, folder = QStr(path)] { SetStatusText(tr("別の実行が終わるのを待っています: ") + folder); },
            Qt::QueuedConnection);
        return true;
    };
    ShowProgress(true);
    for (QAction* locked : {mnuZipLzh, mnuSubFile, mnuSubFolder, mnuUpdateToRoot, actSaveResults}) {
        locked->setEnabled(false);
    }
    actOpenOptions->setEnabled(false);
    actSaveOptions->setEnabled(false);
    _results->SetHasFileRows(false);
    // The tree view wraps the end of the run.
    _runEnd = [this] { QuivetTerminate(); };
    if (_vstUtils != nullptr) {
        _vstUtils->SetQuivetThread(_runEnd);
    }
    SetStartButtonAction(actStop);
    actTest->setEnabled(false);
    mnuIsStampWithoutFiles->setEnabled(false);

    _folderListRun = IsFolderListShown() && !CheckedFolderText().isEmpty();
    _reports.Reset();
    _drainTimer.start(kDrainIntervalMs);
    _run->Start(std::move(events));

    for (QAction* locked : {actSFile, actNDate, actUDate, actCDate, actODate, actStart, actUndoLastRun}) {
        locked->setEnabled(false);
    }
    actStop->setEnabled(true);
}

void TfrmQuivet::actStopExecute() {
    if (_run) {
        _run->Stop();
        SetStatusText(tr("中止しています..."));
    }
    if (_undo) {
        _undo->Stop();
        ShowUndoProgress();
    }
    actStop->setEnabled(false);
}

// On the engine thread: the report is copied with the folder-list index current now, while the engine waits.
void TfrmQuivet::QuivetTimeStamped(const TTimeStampedEventArgs& args, int folderIndex) {
    QueuedReport report;
    report.args = args;
    report.folderIndex = _folderListRun ? folderIndex : -1;
    report.isFile = !args.IsFolder;
    _reports.Push(std::move(report));
}

void TfrmQuivet::DrainReports() {
    QElapsedTimer spent;
    spent.start();
    std::vector<QueuedReport> batch;
    std::vector<ResultRecord> rows;
    bool ended = false;
    bool fileRow = false;
    do {
        batch.clear();
        _reports.Take(batch, kTakeAtOnce, ended);
        for (QueuedReport& report : batch) {
            fileRow = fileRow || report.isFile;
            const std::int32_t failure = report.args.Failure.empty()
                                             ? -1
                                             : _results->AddFailureText(StdStr(FailureCaption(report.args.Failure)));
            rows.push_back(RecordFromReport(std::move(report), _extIcons));
            rows.back().failure = failure;
        }
        // Once a stop was asked the engine adds at most one more report: the rest are taken at once, so that the
        // stop is over as soon as the list holds them.
    } while (!batch.empty() && !ended && (spent.elapsed() < kDrainBudgetMs || (_run && _run->StopAsked())));
    if (!rows.empty()) {
        if (fileRow) {
            _results->SetHasFileRows(true);
        }
        if (!_run || !_run->StopAsked()) {
            SetStatusText(QStr(rows.back().path)); // while stopping, the status says so
        }
        _results->Append(std::move(rows));
        actSaveResults->setEnabled(true);
    }
    if (ended) {
        _drainTimer.stop();
        _runEnd();
    }
}

void TfrmQuivet::ShowProgress(bool on) {
    _statusLine->SetBusy(on);
}

// What a run (or an undo) locks while it works: its settings and the commands that would start another.
void TfrmQuivet::EnableRunLocks(bool idle) {
    for (QAction* action :
         {mnuZipLzh, mnuSubFile, mnuSubFolder, mnuUpdateToRoot, mnuIsStampWithoutFiles, actOpenOptions, actSaveOptions,
          actSFile, actNDate, actUDate, actCDate, actODate, actStart, actTest, actUndoLastRun}) {
        action->setEnabled(idle);
    }
}

void TfrmQuivet::QuivetTerminate() {
    ShowProgress(false);
    EnableRunLocks(true);
    const RunOutcome outcome = _run->Finish();
    if (outcome.journalFailure && !_start) {
        ShowError(tr("元に戻すための記録を書き終えられませんでした。\n") + QStr(*outcome.journalFailure));
    }
    const bool stopped = !actStop->isEnabled();
    // Items that could not be stamped are counted at the end; each row's tool tip says why.
    const int notStamped = _results->NotStampedCount();
    const QString failures = notStamped > 0 ? tr(" %1 個は設定できませんでした。").arg(notStamped) : QString();
    if (_run->Request().option.SimulationMode == 1) {
        SetStartButtonAction(actTest);
        SetStatusText((stopped ? tr("試行を中止しました。") : tr("試行を終了しました。")) + failures);
    } else {
        SetStartButtonAction(actStart);
        SetStatusText((stopped ? tr("中止しました。") : tr("終了しました。")) + failures);
    }
    actStop->setEnabled(false);
    if (!outcome.error.empty()) {
        SetStatusText(tr("中止しました: ") + QString::fromStdString(outcome.error));
    }
    _run.reset();

    if (_start) {
        _unattendedExitStatus = FinishUnattendedRun(stopped);
    }
    if (!_start && _quivetOption.IsValid) {
        if (_quivetOption.ClipLogList) {
            mnuCopyClick();
        }
        if (_quivetOption.SaveLogFile) {
            SaveListToFile(QStr(ExpandEnvironmentText(_quivetOption.LogFileName)));
        }
    }
    if (_start) {
        close();
        if (_clip) {
            mnuCopyClick();
        }
        QCoreApplication::exit(_unattendedExitStatus);
    }
}

bool TfrmQuivet::FormCloseQuery() {
    if (!IsRunning()) {
        return true;
    }
    return QMessageBox::information(this, windowTitle(), tr("中止して終了します。"),
                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void TfrmQuivet::FormClose() {
    if (IsRunning()) {
        _run->Stop();
        // The end of the run arrives through the event loop, as the queued rows before it do.
        while (IsRunning()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
    if (!_iconCacheReleased) {
        _iconCacheReleased = true;
        _extIcons.Release();
    }
}

void TfrmQuivet::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

TfrmQuivet::~TfrmQuivet() {
    if (_undo) {
        _undo->Finish(); // an undo is let run to its end rather than leave the run half undone
    }
    if (_run) {
        // Destroyed without closing (a test, a forced end): the engine must not wait for a list that is gone.
        _run->Stop();
        _reports.Abandon();
        _run.reset();
    }
    // The views draw their rows with the window's images, which go before QWidget deletes the views: the
    // views go first, so that hiding them while the window closes never lays rows out again.
    delete takeCentralWidget();
}

} // namespace quivet
