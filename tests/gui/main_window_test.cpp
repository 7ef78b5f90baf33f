// The main window as start-up leaves it, and its commands that are not about runs.
#include "gui_test_support.h"

#include "app/folder_list_panel.h"
#include "app/main_window.h"
#include "settings/option_file.h"
#include "temp_dir.h"
#include "widgets/shell_tree_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

// Takes the place of the user's browser: remembers the local pages the program asks to open.
class PageCatcher : public QObject {
    Q_OBJECT

public:
    // Collects each URL in the order it arrives; the test expects exactly one per help command.
    QList<QUrl> urls;

public slots:
    // QDesktopServices::setUrlHandler calls this by its name "Open", so it must stay a slot with
    // this exact name.
    void Open(const QUrl& url) { urls.append(url); }
};

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void everyCommandHasItsCaptionAndKeys_data();
    void everyCommandHasItsCaptionAndKeys();
    void menusCarryTheirNames_data();
    void menusCarryTheirNames();
    void startUpSetsTheDefaults();
    void dateModesKeepAtMostOneOnPerTime_data();
    void dateModesKeepAtMostOneOnPerTime();
    void startButtonModeSwitchStartsNothing();
    void subFolderChoicesExcludeEachOther();
    void rootCommandsRebuildTheTreeAndShowOnTheButton();
    void rootFromTheMenuGivesTheTreeBackFromThePanel();
    void applyOptionsThenCollectOptionsGivesTheRecordBack();
    void applyOptionsWidensTheDocumentsRootToReachTheFolder();
    void saveOptionsWritesWhatTheWindowHolds();
    void aboutShowsTheVersion();
    void helpOpensTheGuideStagedInTheBuildTree_data();
    void helpOpensTheGuideStagedInTheBuildTree();
    void openOptionsAppliesTheDialogOnOk();
};

// Each row gives an action's object name, its Japanese caption and its shortcut. An empty
// QKeySequence marks an action that must have no shortcut.
void MainWindowTest::everyCommandHasItsCaptionAndKeys_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("keys");
    const QKeySequence none;
    // Captions are UTF-8 literals converted with fromUtf8 below. The object names are ASCII and
    // also serve as row tags.
    const std::tuple<const char*, const char*, QKeySequence> rows[] = {
        {"actStart", "開始(&S)", none},
        {"actStop", "中止(&P)", none},
        {"actExit", "終了(&X)", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"actTest", "試行(シミュレーションモード)(&T)", none},
        {"actNDate", "最新のファイルに合わせる(&N)", none},
        {"actUDate", "最も古いファイルに合わせる(&U)", none},
        {"actCDate", "最新のファイルに合わせる(&C)", none},
        {"actODate", "最も古いファイルに合わせる(&O)", none},
        {"actSFile", "無視する", none},
        {"actDesktop", "デスクトップ(&D)", none},
        {"actPersonal", "ドキュメント(&P)", none},
        {"actMyComputer", "コンピューター(&C)", none},
        {"actNetwork", "ネットワーク(&N)", none},
        {"actFolderList", "フォルダリスト(&L)", none},
        {"actOpenList", "フォルダリストを開く(&O)...", none},
        {"actSaveList", "名前を付けて保存(&S)...", none},
        {"actAddFolder", "フォルダを追加(&A)", none},
        {"actCheckAll", "すべてチェック(&C)", none},
        {"actSelectAll", "すべて選択(&L)", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"actDeleteItems", "リストから削除(&D)", QKeySequence(Qt::Key_Delete)},
        {"actMoveUp", "↑上に移動(&U)", QKeySequence(Qt::CTRL | Qt::Key_Up)},
        {"actMoveDown", "↓下に移動(&O)", QKeySequence(Qt::CTRL | Qt::Key_Down)},
        {"actSaveResults", "名前を付けて保存(&A)...", none},
        {"actUndoLastRun", "直前の実行を元に戻す(&U)...", none},
        {"actOpenOptions", "開く(&O)...", none},
        {"actSaveOptions", "保存(&S)...", none},
        {"mnuRD", "デスクトップ(&D)", none},
        {"mnuRP", "ドキュメント(&P)", none},
        {"mnuRC", "コンピューター(&C)", none},
        {"mnuRN", "ネットワーク(&N)", none},
        {"mnuExit", "終了(&X)", none},
        {"mnuStart", "開始(&S)", none},
        {"mnuTest", "試行(シミュレーションモード)(&T)", none},
        {"mnuStop", "中止(&P)", none},
        {"mnuSFile", "特殊ファイルは無視する(&E)", none},
        {"mnuCDate", "最新のファイルに合わせる(&C)", none},
        {"mnuODate", "最も古いファイルに合わせる(&O)", none},
        {"mnuZipLzh", "圧縮（zip, lzh 形式）の中まで参照する(&Z)", none},
        {"mnuSubFile", "サブフォルダの下位を参照しない(&K)", none},
        {"mnuSubFolder", "サブフォルダを参照しない(&B)", none},
        {"mnuUpdateToRoot", "ルートまで上位フォルダを更新する(&R)", none},
        {"mnuIsStampWithoutFiles", "ファイルが無いフォルダを更新する(&M)", none},
        {"mnuContents", "Quivet ヘルプ(&C)", QKeySequence(Qt::Key_F1)},
        {"actSettings", "設定(&E)...", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"actRefreshTree", "フォルダツリーを最新の情報に更新(&F)", QKeySequence(Qt::Key_F5)},
        {"mnuAbout", "バージョン情報(&A)", none},
        {"mnuDOpen", "開く(&O)", none},
        {"mnuCopy", "一覧をクリップボードにコピー(&C)", none},
        {"mnuStartTest", "試行(シミュレーションモード)(&T)", none},
    };
    for (const auto& [name, caption, keys] : rows) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << keys;
    }
}

// Each row builds a fresh window. The equality checks fail if an action gains a shortcut it should
// not have, or if its caption or mnemonic changes.
void MainWindowTest::everyCommandHasItsCaptionAndKeys() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, keys);
    TfrmQuivet window;
    QAction* action = Action(window, name.toLatin1().constData());
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), keys);
}

void MainWindowTest::menusCarryTheirNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("file") << QStringLiteral("mnuFile") << QStringLiteral("ファイル(&F)");
    QTest::newRow("run") << QStringLiteral("mnuQuivet") << QStringLiteral("タイムスタンプ更新(&D)");
    QTest::newRow("help") << QStringLiteral("mnuHelp") << QStringLiteral("ヘルプ(&H)");
    QTest::newRow("folder list") << QStringLiteral("mnuFolderList") << QStringLiteral("フォルダリスト(&L)");
    QTest::newRow("options") << QStringLiteral("mnuOptions") << QStringLiteral("オプション設定(&O)");
}

// The menu is checked for null first, so a renamed menu fails cleanly instead of crashing on the
// title lookup.
void MainWindowTest::menusCarryTheirNames() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    TfrmQuivet window;
    const QMenu* menu = window.findChild<QMenu*>(name);
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->title(), title);
}

// Start-up defaults: ignore special files, newest file for last-write and oldest file for
// creation; every other option is off.
void MainWindowTest::startUpSetsTheDefaults() {
    TfrmQuivet window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Quivet"));
    QVERIFY(Action(window, "actSFile")->isChecked());
    QVERIFY(Action(window, "actNDate")->isChecked());
    QVERIFY(!Action(window, "actUDate")->isChecked());
    QVERIFY(!Action(window, "actCDate")->isChecked());
    QVERIFY(Action(window, "actODate")->isChecked());
    for (const char* off : {"mnuZipLzh", "mnuSubFile", "mnuSubFolder", "mnuUpdateToRoot", "mnuIsStampWithoutFiles"}) {
        QVERIFY2(!Action(window, off)->isChecked(), off);
    }
    // The computer is no folder, so nothing can start yet.
    QVERIFY(!Action(window, "actStart")->isEnabled());
    // Stop and save-results stay off until a run has happened.
    QVERIFY(!Action(window, "actTest")->isEnabled());
    QVERIFY(!Action(window, "actStop")->isEnabled());
    QVERIFY(!Action(window, "actSaveResults")->isEnabled());
    // The tool buttons show the chosen mode without the mnemonic suffix of the matching action.
    QCOMPARE(Button(window, "ToolButton2")->text(), QStringLiteral("開始"));
    QCOMPARE(Button(window, "ToolButton8")->text(), QStringLiteral("コンピューター"));
    QCOMPARE(Button(window, "ToolButton1")->text(), QStringLiteral("無視する"));
    QCOMPARE(Button(window, "ToolButton6")->text(), QStringLiteral("最新のファイルに合わせる"));
    QCOMPARE(Button(window, "ToolButton7")->text(), QStringLiteral("最も古いファイルに合わせる"));
    QVERIFY(!window.IsFolderListShown());
    // The folder-list menu is hidden together with the panel.
    QVERIFY(!window.findChild<QMenu*>(QStringLiteral("mnuFolderList"))->menuAction()->isVisible());
    // The result tree view and manual stamping are ready, with no choice made.
    for (const char* later : {"mnuTree", "actUdt", "actCdt"}) {
        // These actions are enabled but unchecked, so they start out available with no choice
        // made.
        QVERIFY2(Action(window, later)->isEnabled(), later);
        QVERIFY2(!Action(window, later)->isChecked(), later);
    }
    // The tree opens at the computer root. That root has no folder, which is why start and trial
    // are disabled above.
    QCOMPARE(Tree(window)->Root(), TreeRoot::MyComputer);
}

// Every row starts from the defaults, where actNDate and actODate are on. Triggering a checked
// mode turns it off, leaving its group with none. The button keeps showing the last mode chosen.
// Example: actUDate twice turns U on and N off, then U off, leaving only actODate, while
// ToolButton6 still reads "oldest".
void MainWindowTest::dateModesKeepAtMostOneOnPerTime_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("expectedOn"); // the actions left checked, sorted, joined by spaces
    QTest::addColumn<QString>("updateButton");
    QTest::addColumn<QString>("createButton");
    const QString newest = QStringLiteral("最新のファイルに合わせる");
    const QString oldest = QStringLiteral("最も古いファイルに合わせる");
    QTest::newRow("oldest last-write turns newest off")
        << QStringList{QStringLiteral("actUDate")} << QStringLiteral("actODate actUDate") << oldest << oldest;
    QTest::newRow("oldest twice leaves no last-write mode")
        << QStringList{QStringLiteral("actUDate"), QStringLiteral("actUDate")} << QStringLiteral("actODate") << oldest
        << oldest;
    QTest::newRow("newest again turns it off")
        << QStringList{QStringLiteral("actNDate")} << QStringLiteral("actODate") << newest << oldest;
    QTest::newRow("newest creation turns oldest off")
        << QStringList{QStringLiteral("actCDate")} << QStringLiteral("actCDate actNDate") << newest << newest;
    // mnuCDate and then mnuODate drive the same check states as the act* actions. C turns O off,
    // then O turns C off, ending with N and O.
    QTest::newRow("from the creation menu") << QStringList{QStringLiteral("mnuCDate"), QStringLiteral("mnuODate")}
                                            << QStringLiteral("actNDate actODate") << newest << oldest;
}

// Actions are read in alphabetical order, so the joined names match the sorted expectedOn string.
void MainWindowTest::dateModesKeepAtMostOneOnPerTime() {
    QFETCH(QStringList, chosen);
    QFETCH(QString, expectedOn);
    QFETCH(QString, updateButton);
    QFETCH(QString, createButton);
    TfrmQuivet window;
    for (const QString& name : chosen) {
        Action(window, name.toLatin1().constData())->trigger();
    }
    QStringList on;
    for (const char* name : {"actCDate", "actNDate", "actODate", "actUDate"}) {
        if (Action(window, name)->isChecked()) {
            on.push_back(QString::fromLatin1(name));
        }
    }
    QCOMPARE(on.join(QLatin1Char(' ')), expectedOn);
    // ToolButton6 follows the last-write group and ToolButton7 the creation group.
    QCOMPARE(Button(window, "ToolButton6")->text(), updateButton);
    QCOMPARE(Button(window, "ToolButton7")->text(), createButton);
}

// A window opened on a real folder can start. Triggering mnuStartTest switches the start button
// between real and trial runs without starting either. The switch's own caption then offers the
// other mode.
void MainWindowTest::startButtonModeSwitchStartsNothing() {
    TempDir dir;
    TfrmQuivet window({Q(dir.Path())});
    QVERIFY(Action(window, "actStart")->isEnabled());
    QAction* modeSwitch = Action(window, "mnuStartTest");
    modeSwitch->trigger();
    QCOMPARE(Button(window, "ToolButton2")->text(), QStringLiteral("試行"));
    QCOMPARE(Button(window, "ToolButton2")->defaultAction(), Action(window, "actTest"));
    QCOMPARE(modeSwitch->text(), QStringLiteral("開始(&S)"));
    QVERIFY(!window.IsRunning());
    // The mode is kept in the collected options as 1 for trial and 0 for a real run.
    QCOMPARE(window.CollectOptions().SimulationMode, 1u);
    modeSwitch->trigger();
    QCOMPARE(Button(window, "ToolButton2")->text(), QStringLiteral("開始"));
    QCOMPARE(window.CollectOptions().SimulationMode, 0u);
    QVERIFY(!window.IsRunning());
}

// Checking one sub-folder choice unchecks the other, but both may be off: triggering the checked
// one again clears it.
void MainWindowTest::subFolderChoicesExcludeEachOther() {
    TfrmQuivet window;
    QAction* subFile = Action(window, "mnuSubFile");
    QAction* subFolder = Action(window, "mnuSubFolder");
    subFile->trigger();
    QVERIFY(subFile->isChecked());
    subFolder->trigger();
    QVERIFY(subFolder->isChecked());
    QVERIFY(!subFile->isChecked());
    subFolder->trigger();
    QVERIFY(!subFolder->isChecked());
    QVERIFY(!subFile->isChecked());
}

// A root command rebuilds the tree, selects the root folder itself and names the root on
// ToolButton8.
void MainWindowTest::rootCommandsRebuildTheTreeAndShowOnTheButton() {
    TfrmQuivet window;
    Action(window, "actDesktop")->trigger();
    QCOMPARE(Tree(window)->Root(), TreeRoot::Desktop);
    QCOMPARE(Button(window, "ToolButton8")->text(), QStringLiteral("デスクトップ"));
    // The rebuilt tree has its root selected: the desktop folder itself.
    QCOMPARE(Tree(window)->Path(), QDir::toNativeSeparators(TShellTreeView::RootFolder(TreeRoot::Desktop)));
    QVERIFY(window.CollectOptions().IsDesktop);
    Action(window, "actNetwork")->trigger();
    QCOMPARE(Tree(window)->Root(), TreeRoot::Network);
    // The network root has no folder path, so the tree's path is empty.
    QCOMPARE(Tree(window)->Path(), QString());
}

// Choosing a root from the menu hides the folder-list panel and its menu. Selection then comes
// from the tree again.
void MainWindowTest::rootFromTheMenuGivesTheTreeBackFromThePanel() {
    TempDir dir;
    TfrmQuivet window({Q(dir.Path())});
    Action(window, "actFolderList")->trigger();
    QVERIFY(window.IsFolderListShown());
    QVERIFY(window.findChild<QMenu*>(QStringLiteral("mnuFolderList"))->menuAction()->isVisible());
    QCOMPARE(Button(window, "ToolButton8")->text(), QStringLiteral("フォルダリスト"));
    // An empty panel has nothing to run.
    QVERIFY(!Action(window, "actStart")->isEnabled());
    Action(window, "mnuRC")->trigger();
    QVERIFY(!window.IsFolderListShown());
    QVERIFY(!window.findChild<QMenu*>(QStringLiteral("mnuFolderList"))->menuAction()->isVisible());
    QCOMPARE(Button(window, "ToolButton8")->text(), QStringLiteral("コンピューター"));
    // The tree's selection counts again.
    QCOMPARE(window.StatusText(), Q(dir.Path()));
    QVERIFY(Action(window, "actStart")->isEnabled());
}

// Every field is moved off its cleared value, so a field that ApplyOptions or CollectOptions drops
// shows up as a difference in the comparison below.
void MainWindowTest::applyOptionsThenCollectOptionsGivesTheRecordBack() {
    TempDir dir;
    const std::string first = dir.MakeFolder("first");
    const std::string second = dir.MakeFolder("second");
    TQuivetOption record = ClearedOption();
    record.IsValid = true;
    record.IsMyComputer = true;
    record.SelectedFolder = second;
    // The folder-list text is built in the exact form the record stores, so the round trip can
    // compare it as a whole string.
    record.FolderListItems = first + "\r\n\b" + second + "\r\n";
    record.IgnoreSpecialFile = false;
    record.StampOldUpdate = true;
    record.StampNewCreate = true;
    record.StampZipLzh = true;
    record.IgnoreSubFile = true;
    record.ClipLogList = true;
    record.SaveLogFile = true;
    record.LogFileName = "%HOME%/log.csv";
    record.StampDateFile = true;
    record.EmptyFolderTime = 40000.0;
    record.FileSizeBytes = 77;
    record.IgnoreExcludePath = true;
    record.ExcludePathItems = "\\.tmp$\r\n";
    record.UpdateToRoot = true;
    record.StampExifFile = true;
    record.StampExifSeconds = 5;
    record.SimulationMode = 1;
    record.StampWithoutFiles = 1;

    TfrmQuivet window;
    window.ApplyOptions(record);
    QCOMPARE(window.CollectOptions(), record);
    // StampOldUpdate makes the last-write button read "oldest", StampNewCreate makes the creation
    // button read "newest", and SimulationMode 1 makes the start button read "trial".
    QCOMPARE(Button(window, "ToolButton6")->text(), QStringLiteral("最も古いファイルに合わせる"));
    QCOMPARE(Button(window, "ToolButton7")->text(), QStringLiteral("最新のファイルに合わせる"));
    QCOMPARE(Button(window, "ToolButton2")->text(), QStringLiteral("試行"));
    // The log name reaches the result file name expanded.
    QCOMPARE(window.ResultFileName, qEnvironmentVariable("HOME") + QStringLiteral("/log.csv"));
}

// First pass: a record with the documents root keeps that root even when its selected folder lies
// outside it. Second pass: with no root flag the root stays the documents one. It then widens to
// the desktop so the folder can be selected.
void MainWindowTest::applyOptionsWidensTheDocumentsRootToReachTheFolder() {
    TempDir dir;
    TQuivetOption record = ClearedOption();
    record.IsMyDocument = true;
    record.SelectedFolder = dir.Path();
    TfrmQuivet window;
    window.ApplyOptions(record);
    // With the documents root chosen, the selected folder of the record is left alone.
    QCOMPARE(Tree(window)->Root(), TreeRoot::Personal);
    QVERIFY(Tree(window)->Path() != Q(dir.Path()));

    Action(window, "actPersonal")->trigger();
    record.IsMyDocument = false;
    record.IsMyComputer = false; // no root flag: the root stays the documents, then widens
    window.ApplyOptions(record);
    QCOMPARE(Tree(window)->Root(), TreeRoot::Desktop);
    QCOMPARE(Tree(window)->Path(), Q(dir.Path()));
}

// The file dialog is answered before the command runs, because the dialog is modal and would
// otherwise block the trigger.
void MainWindowTest::saveOptionsWritesWhatTheWindowHolds() {
    TempDir dir;
    TfrmQuivet window({Q(dir.Path())});
    Action(window, "actUDate")->trigger();
    Action(window, "mnuZipLzh")->trigger();
    const QString file = Q(dir / "saved.fl");
    AnswerNextFileDialog(file);
    Action(window, "actSaveOptions")->trigger();
    QCOMPARE(window.FListFile, file);
    const TQuivetOption saved = ReadOptionFile(dir / "saved.fl");
    QVERIFY(saved.StampOldUpdate);
    // Choosing the oldest last-write mode turned newest off, and the saved file must reflect that.
    QVERIFY(!saved.StampNewUpdate);
    QVERIFY(saved.StampZipLzh);
    QCOMPARE(saved.SelectedFolder, dir.Path());
}

// The message box is modal, so its answer is queued before the trigger. The callback records the
// title and text, then closes the box with OK so trigger() returns.
void MainWindowTest::aboutShowsTheVersion() {
    TfrmQuivet window;
    QString title;
    QString text;
    AnswerNextModal([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box != nullptr);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    Action(window, "mnuAbout")->trigger();
    QCOMPARE(title, QStringLiteral("バージョン情報"));
    QVERIFY(text.startsWith(QStringLiteral("Quivet Version " QUIVET_VERSION "\n\n")));
    QVERIFY(text.contains(QStringLiteral("最新のファイルの更新日時に合わせます。")));
    QVERIFY(text.endsWith(QStringLiteral("\n\nCopyright (c) 2026 The Quivet developers. MIT License.")));
}

void MainWindowTest::helpOpensTheGuideStagedInTheBuildTree_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("guide");
    QTest::newRow("Japanese") << QByteArray("ja") << QStringLiteral("/share/doc/quivet/ja/index.html");
    QTest::newRow("English") << QByteArray("en") << QStringLiteral("/share/doc/quivet/en/index.html");
}

// The language comes from QUIVET_LANG, read when the window is built. A "file" URL handler stands
// in for the browser.
void MainWindowTest::helpOpensTheGuideStagedInTheBuildTree() {
    QFETCH(QByteArray, language);
    QFETCH(QString, guide);
    // The build stages the guide where the programs of the build tree look for it, as an installation does;
    // the guide's language is the interface's.
    const QByteArray before = qgetenv("QUIVET_LANG");
    qputenv("QUIVET_LANG", language);
    TfrmQuivet window;
    QAction* help = Action(window, "mnuContents");
    QVERIFY(help->isEnabled());
    PageCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");
    help->trigger();
    // The handler and the environment variable are restored before any check, so a failing
    // comparison cannot leave them changed for the next row.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    qputenv("QUIVET_LANG", before);
    // Exactly one page must be requested. It must end with the staged guide path for that language
    // and exist on disk.
    QCOMPARE(browser.urls.size(), 1);
    const QString page = browser.urls.front().toLocalFile();
    QVERIFY2(page.endsWith(guide), qPrintable(page));
    QVERIFY(QFileInfo(page).isFile());
}

// The two answers are nested. The inner one is queued only while the chooser is showing, so it
// answers the options dialog that opens after the chooser is rejected.
void MainWindowTest::openOptionsAppliesTheDialogOnOk() {
    TempDir dir;
    TfrmQuivet window({Q(dir.Path())});
    QVERIFY(!Action(window, "mnuZipLzh")->isChecked());
    // The first opening offers a settings file; declining it shows the window's own options.
    AnswerNextModal([](QWidget* chooser) {
        AnswerNextModal([](QWidget* dialog) {
            // Ticking chkOldUpdate selects the oldest last-write mode, which is why actUDate is
            // checked afterwards and actNDate is not.
            dialog->findChild<QAbstractButton*>(QStringLiteral("chkZipLzh"))->click();
            dialog->findChild<QAbstractButton*>(QStringLiteral("chkOldUpdate"))->click();
            dialog->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
        });
        static_cast<QDialog*>(chooser)->reject();
    });
    Action(window, "actOpenOptions")->trigger();
    QVERIFY(Action(window, "mnuZipLzh")->isChecked());
    QVERIFY(Action(window, "actUDate")->isChecked());
    QVERIFY(!Action(window, "actNDate")->isChecked());
    // Accepting the dialog marks the window's options as valid.
    QVERIFY(window.CollectOptions().IsValid);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
