/*
 * Shows the results list's rows in a second QTreeView, flat or as a folder tree, in the list's
 * place in the splitter. Rows added to the list while the tree is shown go to the model through
 * AddRows. A single-shot timer then publishes them, and its delay grows with the cost of the last
 * publish. A run lasts from SetQuivetThread to ThreadTerminate. During it the tree menu and the
 * typed-date actions are locked, a status panel counts the time, and the caller's end handler is
 * wrapped so that the last rows are published before it runs. A column click sorts the list
 * through its own handler, then rebuilds the tree flat in the list's new order.
 */
#include "treeview/vst_utils.h"

#include "platform/path_info.h"
#include "run/result_columns.h"
#include "run/results_model.h"
#include "treeview/result_tree_model.h"
#include "treeview/run_time_text.h"
#include "widgets/shell_tree_view.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeView>

#include <algorithm>
#include <chrono>

namespace quivet {
namespace {

// The steady clock is used so that changes to the wall clock cannot make an elapsed time jump or
// go negative.
std::int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

TVSTUtils::TVSTUtils(QTreeView* listView, TResultsModel& rows, const ImageList& images, ResultListHandlers handlers,
                     const ResultTreePlaces& places)
    : QObject(places.window), lvw(listView), _rows(rows), _list(std::move(handlers)), frm(places.window),
      mnuTree(places.treeMode), stv(places.folders), _splitter(places.splitter), _statusText(places.statusText),
      actNDate(places.newestUpdate), actUDate(places.oldestUpdate), actCDate(places.newestCreate),
      actODate(places.oldestCreate), actUdt(places.typedUpdate), actCdt(places.typedCreate),
      ToolButton6(places.updateButton), ToolButton7(places.createButton), _now(SteadyMilliseconds) {
    setObjectName(QStringLiteral("VSTUtils"));
    // The list's column clicks come here first; its own handler runs through _list.columnClick.
    connect(lvw->header(), &QHeaderView::sectionClicked, this, &TVSTUtils::lvwColumnClick);
    // Inserted rows only reach the model while the tree is shown; lvwRowsInserted checks this.
    connect(&rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { lvwRowsInserted(first, last); });
    // Nodes name rows by their index: rows that are gone take their nodes with them.
    connect(&rows, &QAbstractItemModel::modelReset, this, [this] {
        _model->Clear();
        _sortColumn = -1; // a new list is in the order it is given
        SetSortGlyph(false);
    });

    // Folders are case-blind exactly when the platform counts "a" and "A" as one path.
    _model = new TResultTreeModel(rows, images, SystemPathInfo().SamePath("a", "A"), this);
    CreateTree();
    mnuTree->setCheckable(true);
    mnuTree->setEnabled(true);
    connect(mnuTree, &QAction::triggered, this, &TVSTUtils::mnuTreeClick);
    CreateStatusPanel();
    TakeOverDateActions();

    _publishTimer.setSingleShot(true);
    connect(&_publishTimer, &QTimer::timeout, this, &TVSTUtils::PublishNow);
}

void TVSTUtils::CreateTree() {
    vst = new QTreeView;
    vst->setObjectName(QStringLiteral("VirtualStringTree1"));
    vst->setModel(_model);
    vst->setRootIsDecorated(false); // flat mode
    vst->setUniformRowHeights(true);
    vst->setAllColumnsShowFocus(true);
    vst->setSelectionBehavior(QAbstractItemView::SelectRows);
    vst->setSelectionMode(QAbstractItemView::SingleSelection);
    vst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vst->setExpandsOnDoubleClick(false); // a double click opens the row, as in the list
    vst->setIconSize(lvw->iconSize());
    vst->setSortingEnabled(false); // the order always comes from the list and the placement rule
    vst->header()->setSectionsClickable(true);
    vst->header()->setSectionsMovable(false);
    vst->header()->setHighlightSections(false);
    vst->setAccessibleName(lvw->accessibleName());
    LayOutResultColumns(*vst);
    vst->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree sits just after the list and starts hidden. ShowInListPlace later hands it the
    // list's share of the splitter.
    _splitter->insertWidget(_splitter->indexOf(lvw) + 1, vst);
    vst->hide();

    connect(vst->header(), &QHeaderView::sectionClicked, this, &TVSTUtils::vstHeaderClick);
    connect(vst->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { vstStateChange(current); });
    connect(vst, &QAbstractItemView::doubleClicked, this, [this] { _list.doubleClick(); });
    connect(vst, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { _list.popup(vst->viewport()->mapToGlobal(at)); });
    // Folds and unfolds are recorded so that Refresh, which expands everything, can fold these
    // nodes again.
    connect(vst, &QTreeView::collapsed, this, [this](const QModelIndex& index) { _model->SetFolded(index, true); });
    connect(vst, &QTreeView::expanded, this, [this](const QModelIndex& index) { _model->SetFolded(index, false); });
}

void TVSTUtils::CreateStatusPanel() {
    _panel2 = new QLabel(frm->statusBar());
    _panel2->setObjectName(QStringLiteral("StatusPanel2"));
    _panel2->setMinimumWidth(80);
    _panel2->setAlignment(Qt::AlignCenter);
    frm->statusBar()->addPermanentWidget(_panel2);
    _panel2->hide();
}

bool TVSTUtils::IsShown() const {
    return !vst->isHidden();
}

bool TVSTUtils::IsTreeMode() const {
    // The tree's root decoration is the one record of the mode.
    return vst->rootIsDecorated();
}

void TVSTUtils::ShowInListPlace() {
    if (IsShown()) {
        return;
    }
    // The tree takes the list's column widths, so switching views keeps the layout.
    for (int column = 0; column < lvw->header()->count(); ++column) {
        vst->header()->resizeSection(column, lvw->header()->sectionSize(column));
    }
    QList<int> sizes = _splitter->sizes();
    const auto list = static_cast<qsizetype>(_splitter->indexOf(lvw));
    const auto tree = static_cast<qsizetype>(_splitter->indexOf(vst));
    // A hidden widget has size 0 in sizes(), so this swap gives the tree the list's space and the
    // list none. setSizes comes after show and hide so that it applies to the new visible widget.
    std::swap(sizes[list], sizes[tree]);
    lvw->hide();
    vst->show();
    _splitter->setSizes(sizes);
}

void TVSTUtils::ShowListAgain() {
    if (!IsShown()) {
        return;
    }
    QList<int> sizes = _splitter->sizes();
    std::swap(sizes[static_cast<qsizetype>(_splitter->indexOf(lvw))],
              sizes[static_cast<qsizetype>(_splitter->indexOf(vst))]);
    vst->hide();
    lvw->show();
    _splitter->setSizes(sizes);
}

void TVSTUtils::SetSortGlyph(bool on) {
    QHeaderView* header = vst->header();
    header->setSortIndicatorShown(on);
    header->setSortIndicator(on ? _sortColumn : -1, _sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// _rebuilding keeps vstStateChange from pushing every current-index change made by the rebuild
// into the list. Updates stay off so that the expanding in Refresh repaints only once.
void TVSTUtils::Rebuild(bool treeMode) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    _rebuilding = true;
    // In tree mode the order comes from the placement, so no sort arrow is shown. Flat mode shows
    // the arrow of whatever order the list is sorted in.
    if (treeMode) {
        _sortColumn = -1;
        SetSortGlyph(false);
    } else {
        SetSortGlyph(_sortColumn >= 0);
    }
    vst->setRootIsDecorated(treeMode);
    vst->setUpdatesEnabled(false);
    _model->Rebuild(treeMode);
    Refresh();
    vst->setUpdatesEnabled(true);
    _rebuilding = false;
    QGuiApplication::restoreOverrideCursor();
}

void TVSTUtils::Refresh() {
    // Flat mode has no folders to expand or fold.
    if (!IsTreeMode()) {
        return;
    }
    // Every folder opens when it gets its first child; only those the user folded stay folded.
    const std::vector<QModelIndex> folded = _model->FoldedIndexes();
    vst->expandAll();
    for (const QModelIndex& index : folded) {
        vst->collapse(index);
    }
}

void TVSTUtils::SchedulePublish() {
    // A refresh redraws the whole tree, so it comes at most about a tenth of the time.
    if (!_publishTimer.isActive()) {
        // For example, a last publish of 30 ms waits 300 ms, one of 2 ms waits the minimum of 50
        // ms, and one of 500 ms waits the maximum of 3000 ms. While the timer is active, further
        // inserts add no new wait.
        _publishTimer.start(static_cast<int>(std::clamp<std::int64_t>(10 * _lastPublishMs, 50, 3000)));
    }
}

void TVSTUtils::PublishNow() {
    _publishTimer.stop();
    if (!_model->HasUnpublished()) {
        return;
    }
    const std::int64_t started = _now();
    // Model indexes do not outlive Publish, so the current node is kept by its id (0 for none) and
    // looked up again afterwards. The scroll position is restored the same way.
    const quintptr current = vst->currentIndex().isValid() ? vst->currentIndex().internalId() : 0;
    const int scrolled = vst->verticalScrollBar()->value();
    _rebuilding = true;
    _model->Publish();
    Refresh();
    if (current != 0) {
        vst->setCurrentIndex(_model->IndexOfNodeId(current));
    }
    vst->verticalScrollBar()->setValue(scrolled);
    _rebuilding = false;
    _lastPublishMs = _now() - started;
}

void TVSTUtils::lvwRowsInserted(int first, int last) {
    if (!IsShown()) {
        return;
    }
    _model->AddRows(first, last);
    SchedulePublish();
}

void TVSTUtils::mnuTreeClick() {
    // _mnuTreeAutoCheck skips this block, so Qt's own toggle stands with no prompt. That happens
    // for calls from vstHeaderClick and, after a run or a sort, for lists of at most kAskAbove
    // rows.
    if (!_mnuTreeAutoCheck) {
        // The item does not check itself: undo the toggle Qt made, then decide.
        const bool wasChecked = !mnuTree->isChecked();
        mnuTree->setChecked(wasChecked);
        if (wasChecked) {
            mnuTree->setChecked(false);
        } else {
            if (_rows.Count() > kAskAbove &&
                QMessageBox::information(frm, frm->windowTitle(),
                                         tr("ツリー表示には数秒から数分かかる場合があります。"),
                                         QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
                // On Cancel the item stays unchecked as restored above, and nothing is rebuilt.
                return;
            }
            mnuTree->setChecked(true);
        }
    }
    if (mnuTree->isChecked()) {
        ShowInListPlace();
        Rebuild(true);
    } else {
        // Unchecking rebuilds the shown tree flat; the list is not brought back.
        Rebuild(false);
    }
}

void TVSTUtils::lvwColumnClick(int column) {
    // The tree menu is disabled only during a run, so the list's own handler sorts it then.
    if (!mnuTree->isEnabled()) {
        _list.columnClick(column); // during a run the list sorts itself as usual
        return;
    }
    ShowInListPlace();
    vstHeaderClick(column);
}

void TVSTUtils::vstHeaderClick(int column) {
    if (column < 0) {
        return;
    }
    // The list sorts its rows; the arrow shows the order they are then in.
    _list.columnClick(column);
    _sortColumn = _rows.SortColumn();
    _sortAscending = !_rows.SortDescending();
    SetSortGlyph(_sortColumn >= 0);
    // The menu item is forced unchecked and mnuTreeClick is called as if by the user, so the tree
    // is rebuilt flat in the list's new order without a prompt.
    _mnuTreeAutoCheck = true;
    mnuTree->setChecked(false);
    mnuTreeClick();
    _mnuTreeAutoCheck = _rows.Count() <= kAskAbove;
}

void TVSTUtils::vstStateChange(const QModelIndex& current) {
    // Current-index changes made while rebuilding or publishing come from the model, not from the
    // user.
    if (_rebuilding || !current.isValid()) {
        return;
    }
    // The list's double-click and popup commands act on its selected row: the one chosen in the tree.
    const QModelIndex row = _rows.index(_model->ItemIndexOf(current), 0);
    lvw->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TVSTUtils::tmrTimer() {
    // During a run nEnd still equals nStart, so the time is measured against now. After
    // ThreadTerminate sets nEnd, the time stays fixed.
    const std::int64_t elapsed = nStart < nEnd ? nEnd - nStart : _now() - nStart;
    if (_running) {
        // The timer starts at 1 ms so that the first tick comes at once. After that it slows to
        // once a second.
        if (tmr && tmr->interval() < 1000) {
            tmr->setInterval(1000);
        }
        _panel2->setText(RunningTimeText(elapsed));
        return;
    }
    if (tmr) {
        tmr->stop();
        tmr->deleteLater();
    }
    _panel2->hide();
    // The finished text is added to whatever message the status text shows at the end of the run.
    _statusText->setText(FinishedRunText(_statusText->text(), _rows.Count(), elapsed));
}

void TVSTUtils::SetQuivetThread(std::function<void()>& endHandler) {
    for (QAction* locked : {mnuTree, actUdt, actCdt}) {
        locked->setEnabled(false);
    }
    // The tree stays in view during a run only when it is shown in tree mode. Its nodes are
    // cleared either way, and the rows of the run arrive through lvwRowsInserted.
    if (!IsTreeMode() || !IsShown()) {
        ShowListAgain();
    }
    _model->Clear();
    _sortColumn = -1;
    SetSortGlyph(false);

    tmr = new QTimer(this);
    tmr->setInterval(1);
    connect(tmr, &QTimer::timeout, this, &TVSTUtils::tmrTimer);
    nStart = nEnd = _now();
    _running = true;
    _panel2->setText(RunningTimeText(0));
    _panel2->show();
    tmr->start();

    // The caller's end handler is kept, and the caller is given one that runs ThreadTerminate
    // instead, which then calls the kept handler.
    quivetTerminateBk = std::move(endHandler);
    endHandler = [this] { ThreadTerminate(); };
}

void TVSTUtils::ThreadTerminate() {
    _mnuTreeAutoCheck = _rows.Count() <= kAskAbove;
    for (QAction* unlocked : {mnuTree, actUdt, actCdt}) {
        unlocked->setEnabled(true);
    }
    nEnd = _now();
    // Any pending timer is stopped and the last rows are published at once.
    PublishNow(); // the last rows of the run reach the view
    SetSortGlyph(_sortColumn >= 0);
    _running = false;
    // The kept handler is moved out, so it runs at most once.
    if (const std::function<void()> end = std::move(quivetTerminateBk)) {
        end();
    }
    // With _running false, this last tick stops and deletes the timer, hides the panel and writes
    // the final time and row count.
    tmrTimer();
}

// Both exports walk the tree model's nodes rather than the list, so the lines follow the tree's
// order and nesting.
std::string TVSTUtils::TSVString() const {
    return _model->ExportRows(ExportFormat::Tsv);
}

std::string TVSTUtils::CSVString() const {
    return _model->ExportRows(ExportFormat::Csv);
}

} // namespace quivet
