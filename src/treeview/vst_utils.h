// TVSTUtils: the result tree view beside the results list (flat or folder tree), the run's elapsed time in the
// status bar, the tree's rows for the export, and the typed-in dates of manual stamping.
#pragma once

#include "export/result_export.h"
#include "request/run_request.h"
#include "vocabulary/date_time.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMainWindow;
class QModelIndex;
class QPoint;
class QSplitter;
class QToolButton;
class QTreeView;

namespace quivet {

class ImageList;
class TResultTreeModel;
class TResultsModel;
class TShellTreeView;

// What the tree view calls of the main window: the list's own handlers, which it wraps or stands in for.
struct ResultListHandlers {
    std::function<void(int column)> columnClick; // sorts the list by a column
    std::function<void()> doubleClick;           // opens the selected row
    std::function<void(const QPoint& global)> popup;
};

// The parts of the list's window the tree view works with, handed over by the window.
struct ResultTreePlaces {
    QMainWindow* window = nullptr;
    QSplitter* splitter = nullptr;     // holds the list; the tree takes a place beside it
    QLabel* statusText = nullptr;      // the status bar's text, which gets the run's time at its end
    TShellTreeView* folders = nullptr; // the folder tree, whose folder gives a typed date its first value
    QAction* treeMode = nullptr;       // the list menu's "tree view" item
    // The date rules of the last-write time (newest, oldest, typed) and of the creation time, and the tool
    // buttons that show the rule in force. The window leaves their commands to the tree view.
    QAction* newestUpdate = nullptr;
    QAction* oldestUpdate = nullptr;
    QAction* typedUpdate = nullptr;
    QAction* newestCreate = nullptr;
    QAction* oldestCreate = nullptr;
    QAction* typedCreate = nullptr;
    QToolButton* updateButton = nullptr;
    QToolButton* createButton = nullptr;
};

class TVSTUtils : public QObject {
    Q_OBJECT

public:
    static constexpr int kAskAbove = 500; // switching a longer list to tree mode asks first

    // Builds the tree beside `listView` and takes over the list's column clicks, the six date-rule actions and
    // the tree menu item of `places`; the window connects none of these itself.
    TVSTUtils(QTreeView* listView, TResultsModel& rows, const ImageList& images, ResultListHandlers handlers,
              const ResultTreePlaces& places);

    // Run start: applies the typed-in dates to the engine, locks the tree's commands, shows the list (unless
    // the tree is in tree mode), starts the clock and puts ThreadTerminate before `endHandler`.
    // A run starts: the list is made ready and the run's end handler wrapped.
    void SetQuivetThread(std::function<void()>& endHandler);
    // The typed-in dates, when chosen, go into the run's request.
    void ApplyManualStamping(RunRequest& request) const;

    // The typed-in date of the last-write (true) or creation time while it is chosen.
    std::optional<TDateTime> TypedDate(bool lastWrite) const;

    QTreeView* VirtualStringTree() const { return vst; }
    bool IsShown() const;
    bool IsTreeMode() const;
    // The tree's rows in depth-first order, as export lines.
    std::string TSVString() const;
    std::string CSVString() const;

    // Milliseconds of a steady clock; tests set their own.
    void SetClock(std::function<std::int64_t()> clock) { _now = std::move(clock); }

private:
    void CreateTree();
    void CreateStatusPanel();
    void TakeOverDateActions();
    void ShowInListPlace();
    void ShowListAgain();
    void Rebuild(bool treeMode);
    void Refresh();
    void SchedulePublish();
    void PublishNow();

    void lvwRowsInserted(int first, int last);
    void lvwColumnClick(int column);
    void mnuTreeClick();
    void vstHeaderClick(int column);
    void vstStateChange(const QModelIndex& current);
    void tmrTimer();
    void ThreadTerminate();
    void SetSortGlyph(bool on);

    // Manual stamping
    void actDateExecute(QAction* sender);
    TDateTime StartingValue(QAction* manual, bool lastWrite) const;
    // The date typed for a manual action (actUdt or actCdt); the action is checked only when there is one.
    TDateTime HintValue(const QAction* manual) const;

    QTreeView* lvw;
    TResultsModel& _rows;
    ResultListHandlers _list;
    QMainWindow* frm;
    QTreeView* vst = nullptr;
    TResultTreeModel* _model = nullptr;
    QAction* mnuTree;
    TShellTreeView* stv;
    QSplitter* _splitter;
    QLabel* _statusText;
    QLabel* _panel2 = nullptr;
    QAction* actNDate;
    QAction* actUDate;
    QAction* actCDate;
    QAction* actODate;
    QAction* actUdt;
    QAction* actCdt;
    QToolButton* ToolButton6;
    QToolButton* ToolButton7;
    std::optional<TDateTime> _typedUpdate; // the typed dates, once typed
    std::optional<TDateTime> _typedCreate;
    QPointer<QTimer> tmr;
    std::int64_t nStart = 0;
    std::int64_t nEnd = 0;
    std::function<void()> quivetTerminateBk;
    std::function<std::int64_t()> _now;

    bool _running = false;
    bool _mnuTreeAutoCheck = true; // the menu item checks itself when clicked
    bool _rebuilding = false;
    int _sortColumn = -1;
    bool _sortAscending = false; // the glyph's direction; the first click shows ascending
    QTimer _publishTimer;        // rows placed during a run reach the view in coalesced steps
    std::int64_t _lastPublishMs = 0;
};

} // namespace quivet
