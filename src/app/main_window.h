// TfrmQuivet: the main window with its tool bars, menus, folder tree, folder-list panel and results list.
#pragma once

#include "engine/quivet.h"
#include "engine/quivet_option.h"
#include "export/result_export.h"
#include "run/file_icon_cache.h"
#include "run/result_file.h"
#include "run/row_queue.h"
#include "session/run_session.h"
#include "session/undo_session.h"
#include "widgets/image_list.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeView;

namespace quivet {

class TfrmOPTION;

class StatusLine;
class TFolderListPanel;
class TResultsModel;
class TShellTreeView;
class TVSTUtils;
struct CommandLine;
struct SwitchState;
enum class TreeRoot;

// The mode the start button starts a run in: a real run writes times, a trial run only reports them.
enum class RunMode { Real, Trial };

class TfrmQuivet : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window and applies the command line (which may start an unattended run at once).
    explicit TfrmQuivet(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TfrmQuivet() override;

    // The window's options as a record, and the window set from one.
    TQuivetOption CollectOptions() const;
    void ApplyOptions(const TQuivetOption& option);

    // Loads a ".fl" file of either kind; throws std::runtime_error when it cannot be read.
    void LoadListFile(const QString& fileName);
    void AddFolderToList(const QString& text);
    QString CheckedFolderText() const;

    // The run mode, shown by the start button (and offered the other way round in its drop-down menu).
    RunMode Mode() const { return _runMode; }
    void SetRunMode(RunMode mode);
    void SelectStartMode() { SetRunMode(RunMode::Real); }
    void SelectTestMode() { SetRunMode(RunMode::Trial); }
    void SetStartButtonAction(QAction* action);

    bool IsRunning() const { return _run != nullptr; }
    bool IsFolderListShown() const;
    QString StatusText() const;
    // True after the command line asked for an unattended run.
    bool IsUnattended() const { return _start; }
    // Why the unattended run the command line asked for ("/s", "/t") could not start; empty when it started or
    // none was asked for. The program then ends at once with this message.
    const QString& UnattendedStartError() const { return _unattendedStartError; }
    // The exit status of the program after an unattended run ended (see launch/exit_status.h).
    int UnattendedExitStatus() const { return _unattendedExitStatus; }

    // Files dropped on the window, in the order the desktop gives them.
    void WMDropFiles(const QStringList& names);
    // Writes the results list as TSV or CSV by the name's extension; a failure is not reported.
    void SaveListToFile(const QString& fileName) const;

    QString ResultFileName;
    QString FListFile;

    // How a row is opened in the desktop (its file manager or the associated program); tests replace it.
    void SetShellOpener(std::function<void(const QString& path)> opener) { _openInShell = std::move(opener); }
    // Whether Shift is held as a command starts (the options command then asks for a file again); tests replace it.
    void SetShiftKeyQuery(std::function<bool()> query) { _shiftHeld = std::move(query); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Layout and commands
    void FormCreate(const QStringList& arguments);
    void CreateActions();
    void CreatePanelActions();
    void CreateResultsActions();
    void CreateLaterPlaces();
    void CreateMenus();
    void CreateFileMenu();
    void CreateRunMenu();
    void CreatePopupMenus();
    QMenu* MakeMenu(const char* name, const QString& title);
    void CreateToolBars();
    void CreateCentralArea();
    void CreateStatusBar();
    QAction* MakeAction(const char* name, const QString& caption, const QString& hint, int image);
    QToolBar* AddBand(const char* toolBarName, const QString& bandText, QToolButton* button);
    QToolButton* MakeButton(const char* name, int width, QMenu* dropDown);

    void actNDateExecute();
    void actUDateExecute();
    void actCDateExecute();
    void actODateExecute();
    void ChooseDateMode(QAction* chosen, QAction* other, QToolButton* button, bool toggle);
    void RootActionExecute(QAction* action, TreeRoot root);
    void mnuRootClick(QAction* rootAction);
    void HideFolderList();
    void mnuContentsClick();
    void mnuAboutClick();
    QString HelpFileName() const;
    void SetSubFolderChoice(bool subFile, bool subFolder);

    // Options mapping: one row of the binding table, a window control that follows one option field.
    struct OptionBinding {
        enum Kind { Root, Check }; // the action the root button shows; an action's check mark
        bool TQuivetOption::*field;
        QAction* action;
        Kind kind;
    };
    std::vector<OptionBinding> OptionBindings() const;
    void actSaveOptionsExecute();
    void actOpenOptionsExecute();
    void actSettingsExecute();
    void OpenOptions(bool askForFile);
    QAction* RootActionOf(TreeRoot root) const;

    // Start-up with the command line
    void ApplyPathArgument(const std::string& argument);
    void ApplySwitches(const CommandLine& commandLine);
    void ApplySwitchState(const SwitchState& state);
    void StartUnattended(const CommandLine& commandLine);

    // Folder-list panel
    void actFolderListExecute();
    void actOpenListExecute();
    void actSaveListExecute();
    void actAddFolderExecute();
    void FolderListPopup();
    void FolderList1Change();
    void ShellTreeView1Change();

    // Run control
    // False when the user declines a real run that writes typed-in dates (manual_stamping_question.cpp).
    bool ConfirmManualStamping();
    void actStartExecute();
    void actStopExecute();
    void QuivetTimeStamped(const TTimeStampedEventArgs& args, int folderIndex);
    void DrainReports();
    void QuivetTerminate();
    int FinishUnattendedRun(bool stopped);
    void ShowProgress(bool on);
    void SetStatusText(const QString& text);
    void EnableRunLocks(bool idle);
    bool FormCloseQuery();
    void FormClose();

    // Undo of the last run from its journal
    void actUndoLastRunExecute();
    struct UndoOutput;
    void UndoFinished(UndoOutput& output);
    void UndoJournalFile(const std::string& path);
    void FillUndoEarlierMenu();
    void ShowUndoProgress();
    // The real run's journal, made before the run starts; false (after telling why) when it cannot be made.
    // The request of a run from the window's state: its options, folders and typed-in dates.
    RunRequest WindowRunRequest() const;
    // A real run that could not be undone does not start: false, after saying why.
    bool OpenRunJournal(RunSession& run);

    // Results list
    void ListView1ColumnClick(int column);
    void FolderList1ColumnClick(int column);
    void PopupMenu1Popup(const QPoint& global);
    // The export text in the order on screen: the tree's while it is shown, else the list's.
    std::string ResultsText(ExportFormat format) const;
    RowsInOrder TreeRows() const;
    void CreateTreeView();
    void mnuDOpenClick();
    void mnuCopyClick();
    void actSaveResultsExecute();

    // Shift+F10: the pop-up menu of the focused list, tree or panel.
    void OpenFocusedContextMenu();

    // Errors of commands started on a file go to one error box.
    void ShowError(const QString& message);

    ImageList _images;
    FileIconCache _extIcons{_images};

    TShellTreeView* ShellTreeView1 = nullptr;
    TFolderListPanel* FolderList1 = nullptr;
    QTreeView* ListView1 = nullptr;
    TResultsModel* _results = nullptr;
    StatusLine* _statusLine = nullptr;

    QAction* actStart = nullptr;
    QAction* actStop = nullptr;
    QAction* actExit = nullptr;
    QAction* actNDate = nullptr;
    QAction* actUDate = nullptr;
    QAction* actCDate = nullptr;
    QAction* actODate = nullptr;
    QAction* actSFile = nullptr;
    QAction* actDesktop = nullptr;
    QAction* actPersonal = nullptr;
    QAction* actMyComputer = nullptr;
    QAction* actNetwork = nullptr;
    QAction* actTest = nullptr;
    QAction* actFolderList = nullptr;
    QAction* actOpenList = nullptr;
    QAction* actSaveList = nullptr;
    QAction* actAddFolder = nullptr;
    QAction* actCheckAll = nullptr;
    QAction* actSelectAll = nullptr;
    QAction* actDeleteItems = nullptr;
    QAction* actMoveUp = nullptr;
    QAction* actMoveDown = nullptr;
    QAction* actSaveResults = nullptr;
    QAction* actUndoLastRun = nullptr;
    QMenu* mnuUndoEarlier = nullptr; // every kept journal not yet undone
    QAction* actOpenOptions = nullptr;
    QAction* actSaveOptions = nullptr;
    QAction* actSettings = nullptr;
    QAction* actRefreshTree = nullptr;
    QAction* actUdt = nullptr; // manual stamping and the result tree view: wired by TVSTUtils
    QAction* actCdt = nullptr;
    QAction* mnuTree = nullptr;
    TVSTUtils* _vstUtils = nullptr;
    QSplitter* _splitter = nullptr; // the list (and the tree view) below the folder tree
    // The window's own commands that the tree view takes over when it is made.
    QMetaObject::Connection _listColumnClick;
    std::vector<QMetaObject::Connection> _dateRuleCommands;
    // The end-of-run step; the tree view puts its own end handling in front of it at every start.
    std::function<void()> _runEnd;

    QAction* mnuZipLzh = nullptr;
    QAction* mnuSubFile = nullptr;
    QAction* mnuSubFolder = nullptr;
    QAction* mnuUpdateToRoot = nullptr;
    QAction* mnuIsStampWithoutFiles = nullptr;
    QAction* mnuStartTest = nullptr;
    QAction* mnuContents = nullptr;
    QAction* mnuDOpen = nullptr;
    QAction* mnuCopy = nullptr;
    QMenu* mnuFolderList = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QMenu* PopupMenu4 = nullptr;
    QMenu* _startMenu = nullptr;

    QToolButton* ToolButton1 = nullptr; // special files
    QToolButton* ToolButton2 = nullptr; // start, trial or stop
    QToolButton* ToolButton5 = nullptr; // exit
    QToolButton* ToolButton6 = nullptr; // last-write mode
    QToolButton* ToolButton7 = nullptr; // creation mode
    QToolButton* ToolButton8 = nullptr; // root

    TQuivetOption _quivetOption;
    RunMode _runMode = RunMode::Real;
    std::unique_ptr<RunSession> _run;   // the run in progress
    std::unique_ptr<UndoSession> _undo; // the undo in progress, off the interface's thread
    QTimer _undoProgress;               // shows its count while it works
    RowQueue _reports;
    QTimer _drainTimer;
    bool _folderListRun = false;
    bool _start = false;
    QString _pathArgumentError;    // loading the path argument's ".fl" file failed with this
    QString _unattendedStartError; // the unattended run could not start
    int _unattendedExitStatus = 0;
    bool _clip = false;
    bool _creating = true;
    bool _suppressFolderList = false; // the next actFolderList only clears this
    TfrmOPTION* _frmOption = nullptr; // made once, refilled at every opening
    bool _sortDescending = false;     // _sortOrder: the next column click sorts this way
    bool _iconCacheReleased = false;
    std::function<void(const QString&)> _openInShell;
    std::function<bool()> _shiftHeld;
};

} // namespace quivet
