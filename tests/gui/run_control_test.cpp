// Runs started from the window on real folder trees: normal and trial runs, stops, folder lists, the end step.
#include "gui_test_support.h"

#include "app/folder_list_panel.h"
#include "app/main_window.h"
#include "run/busy_indicator.h"
#include "run/results_model.h"
#include "settings/option_file.h"
#include "temp_dir.h"
#include "vocabulary/file_time_conversion.h"
#include "widgets/image_list.h"
#include "widgets/shell_tree_view.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QToolButton>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

namespace {

// Drives the main window through whole runs on temporary folder trees, then checks the results
// list, the real folder times left on disk, the end message, and which actions are enabled before,
// during and after a run. Each test builds a tree with TempDir, opens a TfrmQuivet on it, starts
// the run with a button or an action, and blocks in WaitForRunEnd before it reads the results
// model. Some checks are made while a run is still going, so those tests use trees of hundreds or
// thousands of folders. The data-driven slots pair the commands to fire with the expected end
// message and start-button caption.
const FileTime kOld = FromUnixSeconds(978307200);    // 2001-01-01 00:00:00 UTC
const FileTime kNew = FromUnixSeconds(1276603200);   // 2010-06-15 12:00:00 UTC
const FileTime kLater = FromUnixSeconds(1500000000); // 2017-07-14, the folders' time before a run

// Formats a time the way the date columns show it, converted to local time in the system zone, so
// the expected text follows the machine's zone rather than a fixed string.
QString Shown(FileTime time) {
    return DateCellText(FileTimeToLocalDateTime(time, SystemTimeZone()));
}

// root/a/old.txt and root/b/new.txt; every folder carries a later time than its files.
struct TwoFolderTree {
    TempDir dir;
    std::string a = dir.MakeFolder("a");
    std::string b = dir.MakeFolder("b");
    // Each file gets its time right after it is made, and the folders get theirs last, because
    // creating a file inside a folder changes that folder's time. Giving every folder kLater makes
    // any rewrite by a real run visible.
    TwoFolderTree() {
        SetRealTimes(dir.MakeFile("a/old.txt", "x"), kOld);
        SetRealTimes(dir.MakeFile("b/new.txt", "y"), kNew);
        for (const std::string& folder : {a, b, dir.Path()}) {
            SetRealTimes(folder, kLater);
        }
    }
};

// Enough folders that a run is still going when the test acts during it.
void MakeWideTree(const TempDir& dir, int folders) {
    // Folder i sits under parent i % 40, so 400 folders give 40 parents with 10 children each, and
    // every child holds one file. The folders exist only through these file paths.
    for (int i = 0; i < folders; ++i) {
        dir.MakeFile("wide/" + std::to_string(i % 40) + "/" + std::to_string(i) + "/file.txt", "x");
    }
}

QString HeaderCaption(const TResultsModel& model) {
    return model.headerData(0, Qt::Horizontal).toString();
}

// ToolButton2 is clicked as a button and any other name is triggered as an action. Names go
// through toLatin1, so they must be plain ASCII.
void Trigger(const TfrmQuivet& window, const QString& command) {
    if (command == QStringLiteral("ToolButton2")) {
        Button(window, "ToolButton2")->click();
    } else {
        Action(window, command.toLatin1().constData())->trigger();
    }
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name.
class RunControlTest : public QObject {
    Q_OBJECT

private slots:
    void runReportsEveryFolderAndEndsWithItsMessage_data();
    void runReportsEveryFolderAndEndsWithItsMessage();
    void runLocksTheSettingsUntilItEnds();
    void stoppedRunSaysSo_data();
    void stoppedRunSaysSo();
    void folderListRunTakesTheCheckedFoldersWithTheirIndex();
    void singleCheckedFolderStillCarriesAnIndex();
    void aListedFolderInsideAnotherIsPartOfTheSameRun();
    void fileCaptionComesWithFileRowsAndGoesWithTheNextRun();
    void closeDuringRunAsksFirst();
    void storedOptionsCopyAndSaveAtTheEnd();
    void commandLineLogSettingsAloneSaveNothingAfterAnInteractiveRun();
    void copyAndSaveCommandsExportTheList();
};

// Each row gives the commands to fire in order, the expected end message, the caption the start
// button returns to, and whether real folder times are rewritten. Trial rows leave the times at
// kLater.
void RunControlTest::runReportsEveryFolderAndEndsWithItsMessage_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("writes");
    QTest::newRow("start button") << QStringList{QStringLiteral("ToolButton2")} << QStringLiteral("終了しました。")
                                  << QStringLiteral("開始") << true;
    QTest::newRow("start menu") << QStringList{QStringLiteral("mnuStart")} << QStringLiteral("終了しました。")
                                << QStringLiteral("開始") << true;
    QTest::newRow("trial menu") << QStringList{QStringLiteral("mnuTest")} << QStringLiteral("試行を終了しました。")
                                << QStringLiteral("試行") << false;
    // mnuStartTest only switches the mode, so the later click on the button starts a trial run
    // rather than a normal one.
    QTest::newRow("trial mode, then the button")
        << QStringList{QStringLiteral("mnuStartTest"), QStringLiteral("ToolButton2")}
        << QStringLiteral("試行を終了しました。") << QStringLiteral("試行") << false;
}

void RunControlTest::runReportsEveryFolderAndEndsWithItsMessage() {
    QFETCH(QStringList, commands);
    QFETCH(QString, status);
    QFETCH(QString, button);
    QFETCH(bool, writes);
    TwoFolderTree tree;
    TfrmQuivet window({Q(tree.dir.Path())});
    for (const QString& command : commands) {
        Trigger(window, command);
    }
    // Checked straight after the trigger and before any wait: the run has begun, and the start
    // button now shows the stop caption.
    QVERIFY(window.IsRunning());
    QCOMPARE(Button(window, "ToolButton2")->text(), QStringLiteral("中止"));
    QVERIFY(!Find<BusyIndicator>(&window, "ProgressPicture")->isHidden());
    QVERIFY(WaitForRunEnd(window));

    const TResultsModel& rows = *Results(window);
    const QStringList paths = RowPaths(rows);
    // Three rows: a, b and the root that holds them.
    QCOMPARE(paths.size(), 3);
    // Depth first: both sub-folders before the folder that holds them.
    QCOMPARE(paths.last(), Q(tree.dir.Path()));
    const int a = RowOf(rows, Q(tree.a));
    const int b = RowOf(rows, Q(tree.b));
    QVERIFY(a >= 0 && b >= 0);
    // Column 1 holds the time taken from the contents and column 2 the folder's time before the
    // run. The newest file in a is kOld, so a gets kOld; b's is kNew, and the root gets kNew as
    // well.
    QCOMPARE(rows.index(a, 1).data().toString(), Shown(kOld));
    QCOMPARE(rows.index(a, 2).data().toString(), Shown(kLater));
    QCOMPARE(rows.index(b, 1).data().toString(), Shown(kNew));
    // Row 2 is the root, because it is listed last.
    QCOMPARE(rows.index(2, 1).data().toString(), Shown(kNew));
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(rows.Row(row).mark, ResultMark::Stamped);
        QCOMPARE(rows.Row(row).image, static_cast<int>(imgFolder));
        // A run started from a single tree leaves FolderIndexRole unset; only folder-list runs
        // fill it.
        QVERIFY(!rows.index(row, 0).data(TResultsModel::FolderIndexRole).isValid());
    }
    QCOMPARE(HeaderCaption(rows), QStringLiteral("フォルダ名"));
    // Only a real run writes times to disk: a takes kOld from its file and the root takes kNew
    // from b. A trial leaves both at kLater.
    QCOMPARE(RealTimes(tree.a).lastWrite, writes ? kOld : kLater);
    QCOMPARE(RealTimes(tree.dir.Path()).lastWrite, writes ? kNew : kLater);

    QCOMPARE(EndMessage(window), status);
    QCOMPARE(Button(window, "ToolButton2")->text(), button);
    QVERIFY(Find<BusyIndicator>(&window, "ProgressPicture")->isHidden());
    QVERIFY(Action(window, "actStart")->isEnabled());
    QVERIFY(Action(window, "actTest")->isEnabled());
    QVERIFY(!Action(window, "actStop")->isEnabled());
    QVERIFY(Action(window, "actSaveResults")->isEnabled());
}

void RunControlTest::runLocksTheSettingsUntilItEnds() {
    TwoFolderTree tree;
    TfrmQuivet window({Q(tree.dir.Path())});
    Action(window, "actStart")->trigger();
    // Every settings, save, start and undo action is disabled while the run lasts, and only
    // actStop stays enabled.
    const char* const locked[] = {
        "mnuZipLzh",      "mnuSubFile",     "mnuSubFolder",   "mnuUpdateToRoot", "mnuIsStampWithoutFiles",
        "actSaveResults", "actOpenOptions", "actSaveOptions", "actSFile",        "actNDate",
        "actUDate",       "actCDate",       "actODate",       "actStart",        "actTest",
        "actUndoLastRun"};
    for (const char* name : locked) {
        QVERIFY2(!Action(window, name)->isEnabled(), name);
    }
    QVERIFY(Action(window, "actStop")->isEnabled());
    // The trees and lists stay usable, but they no longer change the status or what can start.
    Action(window, "actFolderList")->trigger();
    QVERIFY(!Action(window, "actStart")->isEnabled());
    QVERIFY(WaitForRunEnd(window));
    // Once the run ends, every locked action is enabled again.
    for (const char* name : locked) {
        QVERIFY2(Action(window, name)->isEnabled(), name);
    }
}

void RunControlTest::stoppedRunSaysSo_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("button");
    QTest::newRow("normal") << QStringLiteral("mnuStart") << QStringLiteral("中止しました。") << QStringLiteral("開始");
    QTest::newRow("trial") << QStringLiteral("mnuTest") << QStringLiteral("試行を中止しました。")
                           << QStringLiteral("試行");
}

void RunControlTest::stoppedRunSaysSo() {
    QFETCH(QString, command);
    QFETCH(QString, status);
    QFETCH(QString, button);
    TempDir dir;
    // 400 folders keep the run going long enough for the click that follows to land during it.
    MakeWideTree(dir, 400);
    TfrmQuivet window({Q(dir.Path())});
    Trigger(window, command);
    // The start button now carries the stop command.
    Button(window, "ToolButton2")->click();
    // Stop disables itself at once, before WaitForRunEnd sees the run actually finish.
    QVERIFY(!Action(window, "actStop")->isEnabled());
    QVERIFY(WaitForRunEnd(window));
    QCOMPARE(EndMessage(window), status);
    QCOMPARE(Button(window, "ToolButton2")->text(), button);
    // The stop comes between two entries: the tree's own folder is never reached.
    QVERIFY(!RowPaths(*Results(window)).contains(Q(dir.Path())));
}

void RunControlTest::folderListRunTakesTheCheckedFoldersWithTheirIndex() {
    TempDir dir;
    std::vector<std::string> folders;
    for (int i = 0; i < 5; ++i) {
        folders.push_back(dir.MakeFolder("f" + std::to_string(i)));
        dir.MakeFile("f" + std::to_string(i) + "/inner/file.txt", "x"); // a folder without a date is not reported
    }
    TfrmQuivet window;
    for (int i = 0; i < 5; ++i) {
        // Odd entries get a leading "\b" and end up unchecked; the checked text below lists only
        // f0, f2 and f4.
        window.AddFolderToList((i % 2 == 0 ? QString() : QStringLiteral("\b")) + Q(folders[i]));
    }
    Action(window, "actFolderList")->trigger();
    QVERIFY(Action(window, "actStart")->isEnabled());
    // The checked text lists the checked paths in list order, with CRLF after each one, the last
    // included.
    QCOMPARE(window.CheckedFolderText(), Q(folders[0] + "\r\n" + folders[2] + "\r\n" + folders[4] + "\r\n"));
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));

    const TResultsModel& rows = *Results(window);
    const QStringList paths = RowPaths(rows);
    // Three checked folders, each reported with its inner folder: 3 × 2 = 6 rows.
    QCOMPARE(paths.size(), 6); // each checked folder and its inner folder
    // The index counts only checked entries, so f0 gets 0, f2 gets 1 and f4 gets 2. The unchecked
    // f1 and f3, marked -1 here, produce no rows.
    const int expectedIndex[] = {0, -1, 1, -1, 2};
    for (int i = 0; i < 5; ++i) {
        for (const std::string& path : {folders[i], folders[i] + "/inner"}) {
            const int row = RowOf(rows, Q(path));
            if (expectedIndex[i] < 0) {
                QCOMPARE(row, -1);
            } else {
                QVERIFY(row >= 0);
                QCOMPARE(rows.index(row, 0).data(TResultsModel::FolderIndexRole).toInt(), expectedIndex[i]);
            }
        }
    }
}

void RunControlTest::singleCheckedFolderStillCarriesAnIndex() {
    TempDir dir;
    const std::string only = dir.MakeFolder("only");
    dir.MakeFile("only/file.txt", "x");
    TfrmQuivet window;
    window.AddFolderToList(Q(only));
    Action(window, "actFolderList")->trigger();
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    const TResultsModel& rows = *Results(window);
    QCOMPARE(rows.rowCount(), 1);
    // A folder list with a single entry still sets index 0, unlike a single-tree run where the
    // role stays unset.
    QCOMPARE(rows.index(0, 0).data(TResultsModel::FolderIndexRole), QVariant(0));
}

// A folder checked together with one inside it is one tree to lock: the run never waits for itself.
void RunControlTest::aListedFolderInsideAnotherIsPartOfTheSameRun() {
    TwoFolderTree tree;
    TfrmQuivet window;
    window.AddFolderToList(Q(tree.dir.Path()));
    window.AddFolderToList(Q(tree.a));
    Action(window, "actFolderList")->trigger();
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    QCOMPARE(EndMessage(window), QStringLiteral("終了しました。"));
    const TResultsModel& rows = *Results(window);
    // The first line dates the whole tree, the second finds its folder already right and says so.
    QStringList paths = RowPaths(rows);
    // Four rows: the three from the root entry, plus a again from the second entry.
    QCOMPARE(paths.size(), 4);
    QCOMPARE(paths.takeLast(), Q(tree.a));
    paths.sort();
    QCOMPARE(paths, QStringList({Q(tree.dir.Path()), Q(tree.a), Q(tree.b)}));
    // The fourth row comes from the second list entry, so its index is 1.
    QCOMPARE(rows.index(3, 0).data(TResultsModel::FolderIndexRole), QVariant(1));
    // The root took b's kNew in the first pass; the second entry ran in the same run without
    // ending in a different message.
    QCOMPARE(RealTimes(tree.dir.Path()).lastWrite, kNew);
}

void RunControlTest::fileCaptionComesWithFileRowsAndGoesWithTheNextRun() {
    TempDir withFile;
    const std::string empty = withFile.MakeFile("empty.dat");
    TempDir foldersOnly;
    foldersOnly.MakeFile("sub/file.txt", "x");

    TfrmQuivet window({Q(withFile.Path())});
    // Options are read from the window, changed, and applied back, so every other setting keeps
    // the value the window already had.
    TQuivetOption options = window.CollectOptions();
    options.IsValid = true;
    options.IgnoreFileSize = true;
    options.FileSizeBytes = 0; // exactly the empty files are left out
    window.ApplyOptions(options);
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    const TResultsModel& rows = *Results(window);
    // The caption gains its file part because this run reported a file row.
    QCOMPARE(HeaderCaption(rows), QStringLiteral("フォルダ名／ファイル名"));
    const int fileRow = RowOf(rows, Q(empty));
    QVERIFY(fileRow >= 0);
    // The empty file is listed with the Ignored mark and the special-files image.
    QCOMPARE(rows.Row(fileRow).mark, ResultMark::Ignored);
    QCOMPARE(rows.Row(fileRow).image, static_cast<int>(imgSpecialFiles));

    QVERIFY(Tree(window)->SelectPath(Q(foldersOnly.Path())));
    Action(window, "actStart")->trigger();
    // The caption goes back to folders only as soon as the next run starts, and stays that way
    // after it ends.
    QCOMPARE(HeaderCaption(rows), QStringLiteral("フォルダ名"));
    QVERIFY(WaitForRunEnd(window));
    QCOMPARE(HeaderCaption(rows), QStringLiteral("フォルダ名"));
    // The folders-only tree gives two rows: sub and its root.
    QCOMPARE(rows.rowCount(), 2);
}

void RunControlTest::closeDuringRunAsksFirst() {
    TempDir dir;
    // 3000 folders keep the run going while both close attempts are made.
    MakeWideTree(dir, 3000);
    TfrmQuivet window({Q(dir.Path())});
    window.show();
    Action(window, "actStart")->trigger();

    // Cancel on the confirmation keeps the window open and the run going.
    AnswerNextMessageBox(QMessageBox::Cancel);
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(window.IsRunning());

    // Ok lets the close go through, and the run has stopped by the time close returns.
    AnswerNextMessageBox(QMessageBox::Ok);
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    QVERIFY(!window.IsRunning());
}

void RunControlTest::storedOptionsCopyAndSaveAtTheEnd() {
    TwoFolderTree tree;
    TempDir logs;
    // The log name refers to this variable as %QUIVET_TEST_LOGS%, so it expands into the temp
    // folder. The "new folder" inside it does not exist yet and has to be made by the save.
    qputenv("QUIVET_TEST_LOGS", QByteArray::fromStdString(logs.Path()));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    TfrmQuivet window({Q(tree.dir.Path())});
    TQuivetOption options = window.CollectOptions();
    options.IsValid = true;
    options.ClipLogList = true;
    options.SaveLogFile = true;
    options.LogFileName = "%QUIVET_TEST_LOGS%/new folder/result.CSV";
    window.ApplyOptions(options);
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));

    QFile log(Q(logs / "new folder/result.CSV"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray saved = log.readAll();
    // The file starts with the UTF-8 byte order mark followed by quoted CSV header fields. Four
    // line breaks are the header plus three rows.
    QVERIFY(saved.startsWith("\xEF\xBB\xBF\"結果\",\"フォルダ名\""));
    QCOMPARE(saved.count("\r\n"), 4);
    const QString copied = QGuiApplication::clipboard()->text();
    // The clipboard copy uses tab-separated fields without quotes, with the same
    // header-plus-three-rows count.
    QVERIFY(copied.startsWith(QStringLiteral("結果\tフォルダ名\t更新日時\t元更新日時\t作成日時\t元作成日時\r\n")));
    QCOMPARE(copied.count(QStringLiteral("\r\n")), 4);
}

void RunControlTest::commandLineLogSettingsAloneSaveNothingAfterAnInteractiveRun() {
    TwoFolderTree tree;
    TempDir logs;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const std::string log = logs / "result.csv";
    // /l and /f: give the log options on the command line. Building the window with them does not
    // start a run by itself.
    TfrmQuivet window({QStringLiteral("/l"), Q("/f:" + log), Q(tree.dir.Path())});
    QVERIFY(!window.IsRunning());
    // Until settings are loaded, the command line's log settings are what the options show.
    const TQuivetOption collected = window.CollectOptions();
    QVERIFY(collected.ClipLogList);
    QVERIFY(collected.SaveLogFile);
    QCOMPARE(collected.LogFileName, log);
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    // Command-line log options alone do not export after a run started from the window: no file
    // appears and the clipboard keeps its earlier text.
    QVERIFY(!QFile::exists(Q(log)));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void RunControlTest::copyAndSaveCommandsExportTheList() {
    TwoFolderTree tree;
    TempDir out;
    TfrmQuivet window({Q(tree.dir.Path())});
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));

    Action(window, "mnuCopy")->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 5);                       // header, three rows, and the empty text after the last line break
    // The mark column comes first, so an empty mark makes the line begin with a tab.
    QVERIFY(lines[1].startsWith(QLatin1Char('\t'))); // a stamped row has an empty mark

    QString preselected;
    // The dialog answer supplies the file name and lets the test read the preselected filter. That
    // filter is CSV even though the chosen name ends in .txt.
    AnswerNextFileDialog(Q(out / "list.txt"), [&](QFileDialog* dialog) { preselected = dialog->selectedNameFilter(); });
    Action(window, "actSaveResults")->trigger();
    QVERIFY(preselected.contains(QStringLiteral("*.csv")));
    QFile saved(Q(out / "list.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // A .txt name saves tab-separated text without quotes, with the same byte order mark and
    // header-plus-three-rows line count.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF結果\tフォルダ名\t"));
    QCOMPARE(bytes.count("\r\n"), 4);
}

QTEST_MAIN(RunControlTest)
#include "run_control_test.moc"
