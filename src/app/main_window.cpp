/*
 * Builds the main window: its actions, menus, tool bars, the splitter with the folder tree, the
 * folder-list panel and the results list, and the status line. Each action is made once by
 * MakeAction and added to the window, so its shortcut works wherever the focus is; menus, pop-ups
 * and tool buttons show the same actions or mirrors of them, so check marks and enabled states
 * stay shared. The build steps depend on one another: actions must exist before any menu takes
 * them, the pop-up menus before the File menu and the tool bars that use them, and the list and
 * model before CreateTreeView hands them to TVSTUtils. The window's status text goes through one
 * StatusLine, which also takes the hover hints.
 */
#include "app/main_window.h"

#include "app/data_location.h"
#include "app/folder_list_panel.h"
#include "options/open_options.h"
#include "run/result_columns.h"
#include "run/results_model.h"
#include "run/shell_open.h"
#include "run/status_line.h"
#include "treeview/vst_utils.h"
#include "widgets/action_mirror.h"
#include "widgets/shell_tree_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace quivet {

TfrmQuivet::TfrmQuivet(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmQuivet"));
    setWindowTitle(QStringLiteral("Quivet"));
    // Set on the application, so that every dialog and message box carries it too.
    if (QGuiApplication::windowIcon().isNull()) {
        QGuiApplication::setWindowIcon(ApplicationIcon(QCoreApplication::applicationDirPath()));
    }
    // The callback holds a QPointer, so if it runs after the window has been destroyed it shows
    // nothing instead of using a dangling window.
    _openInShell = [this](const QString& path) {
        OpenInDesktop(path, [window = QPointer<TfrmQuivet>(this), path] {
            if (window) {
                QMessageBox::information(
                    window, window->windowTitle(),
                    tr("この項目を開くプログラムがありません: %1").arg(QDir::toNativeSeparators(path)));
            }
        });
    };
    _shiftHeld = ShiftKeyHeld;
    connect(&_drainTimer, &QTimer::timeout, this, &TfrmQuivet::DrainReports);
    FormCreate(arguments);
    // Wide enough for every column of the results list beside the frame and its scroll bar, but never larger
    // than the screen's free area (at any scale), with room for the window manager's frame.
    const QRect available = screen()->availableGeometry().marginsRemoved(QMargins(4, 32, 4, 4));
    // ListView1 exists only after FormCreate, so the size is worked out after it. Example: a free
    // area of 1920x1040 less the margins is 1912x1004, and the height is min(600, 1004) = 600.
    resize(ResultListWindowWidth(*ListView1, available.width()), std::min(600, available.height()));
    // Centres the window in the free area: with 1912 free and a width of 1000, the left edge is 4
    // + 456.
    move(available.topLeft() + QPoint((available.width() - width()) / 2, (available.height() - height()) / 2));
}

QAction* TfrmQuivet::MakeAction(const char* name, const QString& caption, const QString& hint, int image) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    // With an empty hint the tool tip falls back to the button form of the caption, while the
    // status tip stays empty.
    action->setToolTip(hint.isEmpty() ? ButtonCaption(caption) : hint);
    action->setStatusTip(hint);
    action->setIconText(ButtonCaption(caption));
    if (image >= 0) {
        action->setIcon(_images.At(image));
    }
    addAction(action); // shortcuts work wherever the focus is in the window
    return action;
}

void TfrmQuivet::CreateActions() {
    // One hint shared by the four root actions.
    const QString rootHint = tr("フォルダツリーのルートを変更します。");
    actStart = MakeAction("actStart", tr("開始(&S)"), tr("開始"), imgStart);
    actStop = MakeAction("actStop", tr("中止(&P)"), tr("中止"), imgStop);
    actExit = MakeAction("actExit", tr("終了(&X)"), tr("終了"), imgExit);
    actNDate = MakeAction("actNDate", tr("最新のファイルに合わせる(&N)"), tr("更新日時を最新のファイルに合わせます。"),
                          imgUpdateNewest);
    actUDate = MakeAction("actUDate", tr("最も古いファイルに合わせる(&U)"),
                          tr("更新日時を最も古いファイルに合わせます。"), imgUpdateOldest);
    actCDate = MakeAction("actCDate", tr("最新のファイルに合わせる(&C)"), tr("作成日時を最新のファイルに合わせます。"),
                          imgCreateNewest);
    actODate = MakeAction("actODate", tr("最も古いファイルに合わせる(&O)"),
                          tr("作成日時を最も古いファイルに合わせます。"), imgCreateOldest);
    actSFile = MakeAction("actSFile", tr("無視する"), tr("特殊ファイルは無視します。"), imgSpecialFiles);
    // The root captions are the desktop's names of the four places.
    actDesktop = MakeAction("actDesktop", tr("デスクトップ(&D)"), rootHint, imgDesktop);
    actPersonal = MakeAction("actPersonal", tr("ドキュメント(&P)"), rootHint, imgPersonal);
    actMyComputer = MakeAction("actMyComputer", tr("コンピューター(&C)"), rootHint, imgMyComputer);
    actNetwork = MakeAction("actNetwork", tr("ネットワーク(&N)"), rootHint, imgNetwork);
    actTest = MakeAction("actTest", tr("試行(シミュレーションモード)(&T)"), tr("試行"), imgSimulation);
    // These five act as on/off choices, and their icons get a check mark to show it.
    for (QAction* action : {actNDate, actUDate, actCDate, actODate, actSFile}) {
        action->setCheckable(true);
        action->setIcon(ImageList::WithCheckMark(action->icon()));
    }

    // Both actions run the same handler, and only after ConfirmManualStamping agrees; the run mode
    // is chosen elsewhere, for example by the Run menu entries below.
    for (QAction* start : {actStart, actTest}) {
        connect(start, &QAction::triggered, this, [this] {
            if (ConfirmManualStamping()) {
                actStartExecute();
            }
        });
    }
    connect(actStop, &QAction::triggered, this, &TfrmQuivet::actStopExecute);
    connect(actExit, &QAction::triggered, this, &QWidget::close);
    // Ctrl+Q ends the program wherever the focus is.
    actExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The four date rules have the window's own commands until the result tree view takes them over.
    for (auto [rule, command] :
         {std::pair{actNDate, &TfrmQuivet::actNDateExecute}, std::pair{actUDate, &TfrmQuivet::actUDateExecute},
          std::pair{actCDate, &TfrmQuivet::actCDateExecute}, std::pair{actODate, &TfrmQuivet::actODateExecute}}) {
        // The connections are kept so that CreateTreeView can disconnect exactly these and leave
        // the actions' other connections alone.
        _dateRuleCommands.push_back(connect(rule, &QAction::triggered, this, command));
    }
    connect(actSFile, &QAction::triggered, this, [this] { ShowOnButton(ToolButton1, actSFile); });
    connect(actDesktop, &QAction::triggered, this, [this] { RootActionExecute(actDesktop, TreeRoot::Desktop); });
    connect(actPersonal, &QAction::triggered, this, [this] { RootActionExecute(actPersonal, TreeRoot::Personal); });
    connect(actMyComputer, &QAction::triggered, this,
            [this] { RootActionExecute(actMyComputer, TreeRoot::MyComputer); });
    connect(actNetwork, &QAction::triggered, this, [this] { RootActionExecute(actNetwork, TreeRoot::Network); });

    // Menu-only items: no icon (-1) and no hint.
    mnuZipLzh = MakeAction("mnuZipLzh", tr("圧縮（zip, lzh 形式）の中まで参照する(&Z)"), {}, -1);
    mnuSubFile = MakeAction("mnuSubFile", tr("サブフォルダの下位を参照しない(&K)"), {}, -1);
    mnuSubFolder = MakeAction("mnuSubFolder", tr("サブフォルダを参照しない(&B)"), {}, -1);
    mnuUpdateToRoot = MakeAction("mnuUpdateToRoot", tr("ルートまで上位フォルダを更新する(&R)"), {}, -1);
    mnuIsStampWithoutFiles = MakeAction("mnuIsStampWithoutFiles", tr("ファイルが無いフォルダを更新する(&M)"), {}, -1);
    for (QAction* item : {mnuZipLzh, mnuSubFile, mnuSubFolder, mnuUpdateToRoot, mnuIsStampWithoutFiles}) {
        item->setCheckable(true);
    }
    // One radio group in which the item that is on turns off when chosen again.
    connect(mnuSubFile, &QAction::triggered, this, [this](bool on) {
        // Only turning one on clears the other; turning the checked one off leaves both off, which
        // a plain QActionGroup would not allow.
        if (on) {
            mnuSubFolder->setChecked(false);
        }
    });
    connect(mnuSubFolder, &QAction::triggered, this, [this](bool on) {
        if (on) {
            mnuSubFile->setChecked(false);
        }
    });

    actOpenOptions = MakeAction("actOpenOptions", tr("開く(&O)..."), {}, -1);
    actSaveOptions = MakeAction("actSaveOptions", tr("保存(&S)..."), {}, -1);
    connect(actOpenOptions, &QAction::triggered, this, &TfrmQuivet::actOpenOptionsExecute);
    connect(actSaveOptions, &QAction::triggered, this, &TfrmQuivet::actSaveOptionsExecute);
    // The options dialog at once, with the window's options; locked whenever the Open command is.
    actSettings = MakeAction("actSettings", tr("設定(&E)..."), tr("オプション設定のダイアログを開きます。"), -1);
    actSettings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(actSettings, &QAction::triggered, this, &TfrmQuivet::actSettingsExecute);
    connect(actOpenOptions, &QAction::enabledChanged, actSettings, &QAction::setEnabled);

    // The folder tree listed again, keeping its selection (it also follows changes in the folders of open nodes).
    actRefreshTree = MakeAction("actRefreshTree", tr("フォルダツリーを最新の情報に更新(&F)"), {}, -1);
    actRefreshTree->setShortcut(QKeySequence(Qt::Key_F5));
    connect(actRefreshTree, &QAction::triggered, this, [this] { ShellTreeView1->Refresh(); });

    mnuContents = MakeAction("mnuContents", tr("Quivet ヘルプ(&C)"), {}, imgHelp);
    // The Help command is enabled only when a guide file was found when the actions were made.
    mnuContents->setEnabled(!HelpFileName().isEmpty());
    mnuContents->setShortcut(QKeySequence(Qt::Key_F1));
    // Shift+F10 (and the menu key, which Qt handles itself) opens the pop-up menu of the list, tree or panel
    // that has the focus, at its current item.
    QAction* contextMenu = MakeAction("actContextMenu", tr("メニューを開く"), {}, -1);
    // Shift+F10 goes through OpenFocusedContextMenu, which sends a keyboard context-menu event to
    // the focused widget.
    contextMenu->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    connect(contextMenu, &QAction::triggered, this, &TfrmQuivet::OpenFocusedContextMenu);
    connect(mnuContents, &QAction::triggered, this, &TfrmQuivet::mnuContentsClick);

    CreatePanelActions();
    CreateResultsActions();
}

void TfrmQuivet::CreatePanelActions() {
    actFolderList = MakeAction("actFolderList", tr("フォルダリスト(&L)"), {}, imgFolder);
    actOpenList = MakeAction("actOpenList", tr("フォルダリストを開く(&O)..."), {}, imgFolder);
    actOpenList->setVisible(false);
    actSaveList = MakeAction("actSaveList", tr("名前を付けて保存(&S)..."), {}, -1);
    actSaveList->setVisible(false);
    actAddFolder = MakeAction("actAddFolder", tr("フォルダを追加(&A)"), {}, -1);
    actCheckAll = MakeAction("actCheckAll", tr("すべてチェック(&C)"), {}, -1);
    actSelectAll = MakeAction("actSelectAll", tr("すべて選択(&L)"), {}, -1);
    actDeleteItems = MakeAction("actDeleteItems", tr("リストから削除(&D)"), {}, -1);
    actMoveUp = MakeAction("actMoveUp", tr("↑上に移動(&U)"), {}, -1);
    actMoveDown = MakeAction("actMoveDown", tr("↓下に移動(&O)"), {}, -1);
    actSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    actDeleteItems->setShortcut(QKeySequence(Qt::Key_Delete));
    actMoveUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    actMoveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    for (QAction* action : {actSelectAll, actDeleteItems, actMoveUp, actMoveDown}) {
        // These keys edit the panel only; elsewhere they keep their usual meaning.
        removeAction(action);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    connect(actFolderList, &QAction::triggered, this, &TfrmQuivet::actFolderListExecute);
    connect(actOpenList, &QAction::triggered, this, &TfrmQuivet::actOpenListExecute);
    connect(actSaveList, &QAction::triggered, this, &TfrmQuivet::actSaveListExecute);
    connect(actAddFolder, &QAction::triggered, this, &TfrmQuivet::actAddFolderExecute);
    connect(actCheckAll, &QAction::triggered, this, [this] { FolderList1->CheckAll(); });
    connect(actSelectAll, &QAction::triggered, this, [this] {
        FolderList1->selectAll();
        FolderList1->setFocus();
    });
    // Deleting a QTreeWidgetItem also removes it from its tree, so this removes every selected
    // entry.
    connect(actDeleteItems, &QAction::triggered, this, [this] { qDeleteAll(FolderList1->selectedItems()); });
    connect(actMoveUp, &QAction::triggered, this, [this] { FolderList1->MoveUp(); });
    connect(actMoveDown, &QAction::triggered, this, [this] { FolderList1->MoveDown(); });
}

void TfrmQuivet::CreateResultsActions() {
    actSaveResults = MakeAction("actSaveResults", tr("名前を付けて保存(&A)..."), {}, -1);
    // Starts disabled.
    actSaveResults->setEnabled(false);
    connect(actSaveResults, &QAction::triggered, this, &TfrmQuivet::actSaveResultsExecute);
    actUndoLastRun = MakeAction("actUndoLastRun", tr("直前の実行を元に戻す(&U)..."),
                                tr("Undo last run: 直前の実行が変更した日時を元に戻します"), -1);
    connect(actUndoLastRun, &QAction::triggered, this, &TfrmQuivet::actUndoLastRunExecute);
    mnuDOpen = MakeAction("mnuDOpen", tr("開く(&O)"), {}, -1);
    mnuCopy = MakeAction("mnuCopy", tr("一覧をクリップボードにコピー(&C)"), {}, -1);
    connect(mnuDOpen, &QAction::triggered, this, &TfrmQuivet::mnuDOpenClick);
    connect(mnuCopy, &QAction::triggered, this, &TfrmQuivet::mnuCopyClick);
}

QMenu* TfrmQuivet::MakeMenu(const char* name, const QString& title) {
    // Every menu is a child of the window and is deleted with it.
    auto* menu = new QMenu(title, this);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

void TfrmQuivet::CreateLaterPlaces() {
    // The result tree view (TVSTUtils) takes these over, enables them and gives them their commands.
    actUdt = MakeAction("actUdt", tr("入力日時に合わせる(&H)"), {}, imgPersonal);
    actCdt = MakeAction("actCdt", tr("入力日時に合わせる(&S)"), {}, imgPersonal);
    mnuTree = MakeAction("mnuTree", tr("ツリー表示する(&T)"), {}, -1);
    mnuTree->setCheckable(true);
    for (QAction* later : {actUdt, actCdt, mnuTree}) {
        later->setEnabled(false);
    }
    for (QAction* manual : {actUdt, actCdt}) {
        manual->setIcon(ImageList::WithCheckMark(manual->icon())); // checkable once the tree view takes it
    }
}

void TfrmQuivet::CreateMenus() {
    // The order matters: the later places must exist before the pop-ups and the Run menu take
    // actUdt, actCdt and mnuTree, and PopupMenu4 must exist before CreateFileMenu fills it.
    CreateLaterPlaces();
    CreatePopupMenus();
    CreateFileMenu();
    CreateRunMenu();
    // addMenu(QMenu*) returns the menu's own action, and menu() gives the QMenu back for filling.
    QMenu* mnuHelp = menuBar()->addMenu(MakeMenu("mnuHelp", tr("ヘルプ(&H)")))->menu();
    mnuHelp->addAction(mnuContents);
    mnuHelp->addSeparator();
    QAction* mnuAbout = MakeAction("mnuAbout", tr("バージョン情報(&A)"), {}, imgAbout);
    connect(mnuAbout, &QAction::triggered, this, &TfrmQuivet::mnuAboutClick);
    mnuHelp->addAction(mnuAbout);
}

void TfrmQuivet::CreateFileMenu() {
    QMenu* mnuFile = menuBar()->addMenu(MakeMenu("mnuFile", tr("ファイル(&F)")))->menu();
    QMenu* mnuRoot = mnuFile->addMenu(MakeMenu("mnuRoot", tr("ルート(&R)")))->menu();
    const std::pair<const char*, QAction*> roots[] = {
        {"mnuRD", actDesktop}, {"mnuRP", actPersonal}, {"mnuRC", actMyComputer}, {"mnuRN", actNetwork}};
    for (const auto& [name, action] : roots) {
        // Chosen from a menu, a root first gives the tree its place back from the folder-list panel.
        QAction* item = MirrorAction(action, QString::fromLatin1(name), this, [this, a = action] { mnuRootClick(a); });
        mnuRoot->addAction(item);
        PopupMenu4->addAction(item);
    }
    // The folder-list action itself, not a mirror, sits in both menus.
    mnuRoot->addAction(actFolderList);
    PopupMenu4->addAction(actFolderList);
    mnuFile->addAction(actRefreshTree);
    mnuFile->addAction(actOpenList);

    mnuFolderList = MakeMenu("mnuFolderList", tr("フォルダリスト(&L)"));
    mnuFolderList->addActions({actSaveList, actAddFolder});
    mnuFolderList->addSeparator();
    mnuFolderList->addActions({actCheckAll, actSelectAll, actDeleteItems});
    mnuFolderList->addSeparator();
    mnuFolderList->addActions({actMoveUp, actMoveDown});
    connect(mnuFolderList, &QMenu::aboutToShow, this, &TfrmQuivet::FolderListPopup);
    // The action addMenu returns is mnuFolderList->menuAction(), which actFolderListExecute and
    // HideFolderList show and hide; it starts hidden because the tree is shown first.
    mnuFile->addMenu(mnuFolderList)->setVisible(false);

    mnuFile->addMenu(MakeMenu("mnuOptions", tr("オプション設定(&O)")))
        ->menu()
        ->addActions({actOpenOptions, actSaveOptions});
    mnuFile->addAction(actSettings);
    mnuFile->addAction(actSaveResults);
    mnuFile->addAction(actUndoLastRun);
    mnuUndoEarlier = mnuFile->addMenu(tr("以前の実行を元に戻す(&P)"));
    mnuUndoEarlier->setObjectName(QStringLiteral("mnuUndoEarlier"));
    // The submenu is refilled by FillUndoEarlierMenu each time it is about to open.
    connect(mnuUndoEarlier, &QMenu::aboutToShow, this, &TfrmQuivet::FillUndoEarlierMenu);
    mnuFile->addSeparator();
    mnuFile->addAction(MirrorAction(actExit, QStringLiteral("mnuExit"), this));
}

void TfrmQuivet::CreateRunMenu() {
    QMenu* mnuQuivet = menuBar()->addMenu(MakeMenu("mnuQuivet", tr("タイムスタンプ更新(&D)")))->menu();
    // Both Run menu entries choose a mode first and then trigger actStart, so either way the run
    // goes through the same confirmation as the button.
    mnuQuivet->addAction(MirrorAction(actStart, QStringLiteral("mnuStart"), this, [this] {
        SelectStartMode();
        actStart->trigger();
    }));
    mnuQuivet->addAction(MirrorAction(actTest, QStringLiteral("mnuTest"), this, [this] {
        SelectTestMode();
        actStart->trigger();
    }));
    mnuQuivet->addAction(MirrorAction(actStop, QStringLiteral("mnuStop"), this));
    mnuQuivet->addSeparator();
    mnuQuivet->addAction(
        MirrorAction(actSFile, QStringLiteral("mnuSFile"), this, {}, tr("特殊ファイルは無視する(&E)")));
    // actNDate and actUDate sit here and in PopupMenu2 as the same QAction, so a check made in one
    // place shows in the other.
    mnuQuivet->addMenu(MakeMenu("mnuUpdate", tr("更新日時(&N)")))->menu()->addActions({actNDate, actUDate, actUdt});
    QMenu* mnuCreate = mnuQuivet->addMenu(MakeMenu("mnuCreate", tr("作成日時(&O)")))->menu();
    mnuCreate->addAction(MirrorAction(actCDate, QStringLiteral("mnuCDate"), this));
    mnuCreate->addAction(MirrorAction(actODate, QStringLiteral("mnuODate"), this));
    mnuCreate->addAction(actCdt);
    mnuQuivet->addSeparator();
    mnuQuivet->addAction(mnuZipLzh);
    mnuQuivet->addSeparator();
    mnuQuivet->addActions({mnuSubFile, mnuSubFolder, mnuUpdateToRoot, mnuIsStampWithoutFiles});
}

void TfrmQuivet::CreatePopupMenus() {
    PopupMenu1 = MakeMenu("PopupMenu1", {});
    PopupMenu1->addActions({mnuDOpen, mnuCopy, actSaveResults});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(mnuTree);
    PopupMenu2 = MakeMenu("PopupMenu2", {});
    PopupMenu2->addActions({actNDate, actUDate, actUdt});
    PopupMenu3 = MakeMenu("PopupMenu3", {});
    PopupMenu3->addActions({actCDate, actODate, actCdt});
    PopupMenu4 = MakeMenu("PopupMenu4", {});

    _startMenu = MakeMenu("StartButtonMenu", {});
    mnuStartTest = new QAction(this);
    mnuStartTest->setObjectName(QStringLiteral("mnuStartTest"));
    // mnuStartTest sits in the start button's drop-down.
    connect(mnuStartTest, &QAction::triggered, this, [this] {
        // Only switches the mode of the start button; nothing starts.
        SetRunMode(_runMode == RunMode::Trial ? RunMode::Real : RunMode::Trial);
    });
    _startMenu->addAction(mnuStartTest);
}

QToolButton* TfrmQuivet::MakeButton(const char* name, int width, QMenu* dropDown) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumWidth(width);
    if (dropDown != nullptr) {
        button->setMenu(dropDown);
        // The arrow part opens the menu; the rest of the button acts as a plain click.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // A right click opens the drop-down menu too.
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        // Right-clicking a button with a drop-down opens the same menu as its arrow.
        connect(button, &QWidget::customContextMenuRequested, button, &QToolButton::showMenu);
    }
    return button;
}

QToolBar* TfrmQuivet::AddBand(const char* toolBarName, const QString& bandText, QToolButton* button) {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QString::fromLatin1(toolBarName));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (!bandText.isEmpty()) {
        // The label text gets one space before the button.
        bar->addWidget(new QLabel(bandText + QLatin1Char(' '), bar));
    }
    bar->addWidget(button);
    // Each band is a fixed, non-floating tool bar in the top area, added in call order.
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void TfrmQuivet::CreateToolBars() {
    // The widths are minimum widths in pixels, so the buttons do not shrink when their captions
    // change.
    ToolButton2 = MakeButton("ToolButton2", 51, _startMenu);
    auto* toolButton3 = MakeButton("ToolButton3", 51, nullptr);
    toolButton3->setDefaultAction(actStop);
    ToolButton5 = MakeButton("ToolButton5", 51, nullptr);
    ToolButton5->setDefaultAction(actExit);
    QToolBar* toolBar1 = AddBand("ToolBar1", {}, ToolButton2);
    // During a run the start button itself carries the stop action.
    toolBar1->addWidget(toolButton3)->setVisible(false);
    toolBar1->addSeparator();
    toolBar1->addWidget(ToolButton5);

    ToolButton8 = MakeButton("ToolButton8", 119, PopupMenu4);
    AddBand("ToolBar5", tr("ルート:"), ToolButton8);
    ToolButton1 = MakeButton("ToolButton1", 73, nullptr);
    AddBand("ToolBar2", tr("特殊ファイル:"), ToolButton1);
    // The break starts a second row, with the update-date and create-date bands.
    addToolBarBreak(Qt::TopToolBarArea);
    ToolButton6 = MakeButton("ToolButton6", 161, PopupMenu2);
    AddBand("ToolBar3", tr("更新日時:"), ToolButton6);
    ToolButton7 = MakeButton("ToolButton7", 170, PopupMenu3);
    AddBand("ToolBar4", tr("作成日時:"), ToolButton7);
    // The four buttons start by showing these choices: the computer root, ignore special files,
    // newest for the update date and oldest for the creation date.
    ShowOnButton(ToolButton8, actMyComputer);
    ShowOnButton(ToolButton1, actSFile);
    ShowOnButton(ToolButton6, actNDate);
    ShowOnButton(ToolButton7, actODate);
}

void TfrmQuivet::CreateCentralArea() {
    // The splitter is kept in _splitter because CreateTreeView passes it on to TVSTUtils.
    auto* splitter = _splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setHandleWidth(5);
    // Neither pane can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);

    auto* folders = new QWidget(splitter);
    auto* layout = new QVBoxLayout(folders);
    layout->setContentsMargins(0, 0, 0, 0);
    ShellTreeView1 = new TShellTreeView(_images, folders);
    FolderList1 = new TFolderListPanel(_images, folders);
    // The tree and the panel share the upper pane, and only one of them is shown at a time; the
    // panel starts hidden, so the window opens in tree mode.
    FolderList1->hide();
    layout->addWidget(ShellTreeView1);
    layout->addWidget(FolderList1);
    connect(ShellTreeView1, &TShellTreeView::PathChanged, this, &TfrmQuivet::ShellTreeView1Change);
    connect(FolderList1, &TFolderListPanel::EntryStateChanged, this, &TfrmQuivet::FolderList1Change);
    // A click on the panel's header sorts it by caption; each click reverses the order.
    connect(FolderList1->header(), &QHeaderView::sectionClicked, this, &TfrmQuivet::FolderList1ColumnClick);
    FolderList1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The same mnuFolderList as in the File menu, so its aboutToShow refresh also runs for a right
    // click.
    connect(FolderList1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuFolderList->exec(FolderList1->viewport()->mapToGlobal(at)); });
    // These pair with removeAction in CreatePanelActions: the panel's shortcuts work only while
    // the focus is in the panel.
    FolderList1->addActions({actSelectAll, actDeleteItems, actMoveUp, actMoveDown});

    _results = new TResultsModel(_images, this);
    ListView1 = new QTreeView(splitter);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(_results);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are selected whole and one at a time.
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->header()->setSectionsClickable(true);
    ListView1->setAccessibleName(tr("結果一覧"));
    LayOutResultColumns(*ListView1);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1Popup(ListView1->viewport()->mapToGlobal(at)); });
    connect(ListView1, &QAbstractItemView::doubleClicked, this, &TfrmQuivet::mnuDOpenClick);
    // The connection is kept so that CreateTreeView can give the column clicks to the tree view
    // instead.
    _listColumnClick =
        connect(ListView1->header(), &QHeaderView::sectionClicked, this, &TfrmQuivet::ListView1ColumnClick);
    // The header's arrow shows the order the rows are in: none for a new list or rows added after a sort.
    const auto showSortArrow = [this] { ShowSortArrow(*ListView1, *_results); };
    connect(_results, &QAbstractItemModel::modelReset, this, showSortArrow);
    connect(_results, &QAbstractItemModel::layoutChanged, this, showSortArrow);
    connect(_results, &QAbstractItemModel::rowsInserted, this, showSortArrow);

    splitter->addWidget(folders);
    splitter->addWidget(ListView1);
    // The results are what a run is for: a taller window gives its height to them.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The starting heights in pixels: 200 for the folders and 280 for the results.
    splitter->setSizes({200, 280});
    setCentralWidget(splitter);
}

void TfrmQuivet::CreateStatusBar() {
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    _statusLine = new StatusLine(statusBar());
    // Stretch 1 lets the status line take the whole width of the bar.
    statusBar()->addWidget(_statusLine, 1);
}

void TfrmQuivet::OpenFocusedContextMenu() {
    QWidget* focused = QApplication::focusWidget();
    // Nothing happens when the focus is outside this window, for example in a dialog it opened.
    if (focused == nullptr || !isAncestorOf(focused)) {
        return;
    }
    // Without a current item, a widget's menu opens at its centre.
    QPoint at = focused->rect().center();
    if (auto* view = qobject_cast<QAbstractItemView*>(focused)) {
        const QRect current = view->visualRect(view->currentIndex());
        // A view with no current item opens its menu at the middle of its top edge.
        at = current.isValid() ? current.center() : QPoint(view->viewport()->width() / 2, 0);
    }
    // The Keyboard reason marks the request as coming from a key, just as the menu key does.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
    QApplication::sendEvent(focused, &request);
}

bool TfrmQuivet::event(QEvent* event) {
    // Hover hints take the status text's place inside the status line instead of QStatusBar's message.
    if (event->type() == QEvent::StatusTip) {
        _statusLine->SetHint(static_cast<QStatusTipEvent*>(event)->tip());
        // Returning true keeps QMainWindow from also showing the tip as QStatusBar's temporary
        // message.
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmQuivet::CreateTreeView() {
    ResultListHandlers handlers;
    handlers.columnClick = [this](int column) { ListView1ColumnClick(column); };
    handlers.doubleClick = [this] { mnuDOpenClick(); };
    handlers.popup = [this](const QPoint& global) { PopupMenu1Popup(global); };
    // The tree view takes the list's column clicks and the date rules: the window lets go of its own commands.
    disconnect(_listColumnClick);
    for (const QMetaObject::Connection& command : _dateRuleCommands) {
        disconnect(command);
    }
    ResultTreePlaces places;
    places.window = this;
    places.splitter = _splitter;
    places.statusText = _statusLine->TextLabel();
    places.folders = ShellTreeView1;
    places.treeMode = mnuTree;
    places.newestUpdate = actNDate;
    places.oldestUpdate = actUDate;
    places.typedUpdate = actUdt;
    places.newestCreate = actCDate;
    places.oldestCreate = actODate;
    places.typedCreate = actCdt;
    places.updateButton = ToolButton6;
    places.createButton = ToolButton7;
    _vstUtils = new TVSTUtils(ListView1, *_results, _images, std::move(handlers), places);
}

bool TfrmQuivet::IsFolderListShown() const {
    // isHidden, unlike isVisible, holds before the window is first shown, so the panel-or-tree
    // choice is right even while the window is being set up.
    return !FolderList1->isHidden();
}

QString TfrmQuivet::StatusText() const {
    return _statusLine->Text();
}

void TfrmQuivet::SetStatusText(const QString& text) {
    _statusLine->SetText(text);
}

} // namespace quivet
