// Start-up with a command line: switches, the path argument, unattended runs, and starting without a display.
#include "gui_test_support.h"

#include "app/folder_list_panel.h"
#include "app/main_window.h"
#include "run/results_model.h"
#include "settings/option_file.h"
#include "temp_dir.h"
#include "widgets/shell_tree_view.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace quivet;
using namespace quivet::test;

namespace {

// This is a fixed old time for the files, so a folder stamped from its file has a known expected
// date.
const FileTime kOld = FromUnixSeconds(978307200); // 2001-01-01

// Converts each std::string with Q so that a test can write its command line as a brace list.
QStringList Arguments(const std::initializer_list<std::string> arguments) {
    QStringList list;
    for (const std::string& argument : arguments) {
        list.push_back(Q(argument));
    }
    return list;
}

// The environment of a machine without a display.
QProcessEnvironment WithoutDisplay() {
    // Qt chooses its platform from QT_QPA_PLATFORM, and without DISPLAY and WAYLAND_DISPLAY no X11
    // or Wayland display can be found, so the child starts as it would on a headless machine.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    return environment;
}

// exitCode stays -1 when the program timed out or did not exit normally. errors holds what it
// wrote to standard error.
struct Finished {
    int exitCode = -1;
    QByteArray errors;
};

// This starts the built program named by QUIVET_GUI. By default it runs in the environment without
// a display.
Finished RunProgram(const QStringList& arguments, const QProcessEnvironment& environment = WithoutDisplay()) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUIVET_GUI), arguments);
    // It waits up to 240000 ms. On timeout the child is killed and reaped, and the default
    // Finished (-1, no errors) is returned, so every exit-code comparison fails.
    if (!program.waitForFinished(240000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    // A crash maps to -1, the same as a timeout, so no test can mistake it for a real status.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, program.readAllStandardError()};
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void switchesSetTheMenus_data();
    void switchesSetTheMenus();
    void startSwitchAloneStartsNothing();
    void resultFileNameComesExpandedIntoTheOptions();
    void rootSwitchReplacesThePathSelection();
    void folderBelowAHiddenFolderIsSelectedWithHiddenFoldersShown();
    void unattendedTrialSavesItsResultsAndCloses();
    void unwritableResultFileDoesNotStopTheUnattendedEnd();
    void optionFileOnTheCommandLineYieldsToTheSwitches();
    void programRunsUnattendedWithoutADisplay();
    void programWithoutADisplayRefusesAWindowNoOneSees();
    void programWithoutADisplaySaysWhenNothingCanRun();
    void unattendedRealRunWithoutAJournalSaysOnlyWhy();
    void unattendedRunAlwaysEnds();
    void unattendedRunReportsItsOutcomeInItsExitStatus();
};

// Each row gives the command line and the names expected to be checked, space-separated, in the
// fixed order the test method asks them.
void StartupTest::switchesSetTheMenus_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("on"); // the checked commands among those below, in that order
    const QString defaults = QStringLiteral("actSFile actNDate actODate");
    // An argument that is no switch leaves the defaults of actSFile, actNDate and actODate.
    QTest::newRow("none") << QStringList{QStringLiteral("unknown")} << defaults;
    QTest::newRow("oldest creation is the default") << QStringList{QStringLiteral("/o+")} << defaults;
    QTest::newRow("newest creation") << QStringList{QStringLiteral("/C+")}
                                     << QStringLiteral("actSFile actNDate actCDate");
    QTest::newRow("oldest last-write") << QStringList{QStringLiteral("/u")}
                                       << QStringLiteral("actSFile actUDate actODate");
    QTest::newRow("no last-write mode") << QStringList{QStringLiteral("/n-"), QStringLiteral("/o-")}
                                        << QStringLiteral("actSFile");
    QTest::newRow("special files twice") << QStringList{QStringLiteral("/e-"), QStringLiteral("/E-")}
                                         << QStringLiteral("actNDate actODate");
    QTest::newRow("archives") << QStringList{QStringLiteral("/z+")} << defaults + QStringLiteral(" mnuZipLzh");
    // A leading dash marks a switch just as a slash does, while the bare "k+" in the next row
    // changes nothing.
    QTest::newRow("k with a dash counts")
        << QStringList{QStringLiteral("-k+")} << defaults + QStringLiteral(" mnuSubFile");
    QTest::newRow("bare k does not") << QStringList{QStringLiteral("k+"), QStringLiteral("x")} << defaults;
    // /K+ followed by /b+ ends with only mnuSubFolder checked, so the two settings exclude each
    // other.
    QTest::newRow("k and b leave only b")
        << QStringList{QStringLiteral("/K+"), QStringLiteral("/b+")} << defaults + QStringLiteral(" mnuSubFolder");
    QTest::newRow("walk to the root and folders without files")
        << QStringList{QStringLiteral("/r+"), QStringLiteral("xm+")}
        << defaults + QStringLiteral(" mnuUpdateToRoot mnuIsStampWithoutFiles");
}

void StartupTest::switchesSetTheMenus() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, on);
    TfrmQuivet window(arguments);
    QStringList checked;
    // The list order here decides the order of the joined string compared with "on".
    for (const char* name : {"actSFile", "actNDate", "actUDate", "actCDate", "actODate", "mnuZipLzh", "mnuSubFile",
                             "mnuSubFolder", "mnuUpdateToRoot", "mnuIsStampWithoutFiles"}) {
        if (Action(window, name)->isChecked()) {
            checked.push_back(QString::fromLatin1(name));
        }
    }
    QCOMPARE(checked.join(QLatin1Char(' ')), on);
    // No switch in the table starts a run by itself.
    QVERIFY(!window.IsRunning());
}

// Neither "/s" nor "/T" without a folder starts a run or makes the window unattended.
void StartupTest::startSwitchAloneStartsNothing() {
    // The computer is no folder; "-s" is no switch at all.
    for (const QStringList& arguments : {QStringList{QStringLiteral("/s")}, QStringList{QStringLiteral("/T")}}) {
        TfrmQuivet window(arguments);
        QVERIFY(!window.IsRunning());
        QVERIFY(!window.IsUnattended());
    }
    TempDir dir;
    TfrmQuivet window(Arguments({"-s", dir.Path()}));
    QVERIFY(!window.IsRunning());
    // The folder after "-s" is still taken as the path argument. It shows in the status, but
    // nothing runs.
    QCOMPARE(window.StatusText(), Q(dir.Path()));
}

void StartupTest::resultFileNameComesExpandedIntoTheOptions() {
    TempDir dir;
    // The variable is set before the window is built so that the %QUIVET_TEST_OUT% reference in
    // the /f: value can be expanded.
    qputenv("QUIVET_TEST_OUT", QByteArray::fromStdString(dir.Path()));
    TfrmQuivet window({QStringLiteral("/f:%QUIVET_TEST_OUT%/runs/result.csv")});
    QCOMPARE(window.ResultFileName, Q(dir / "runs/result.csv"));
    const TQuivetOption options = window.CollectOptions();
    // Giving a result file turns on saving to it and turns off copying the list to the clipboard.
    QVERIFY(options.SaveLogFile);
    QCOMPARE(options.LogFileName, dir / "runs/result.csv");
    QVERIFY(!options.ClipLogList);
}

void StartupTest::rootSwitchReplacesThePathSelection() {
    TempDir dir;
    // /RD puts the tree's root at the desktop, and the path argument is then not selected.
    TfrmQuivet window(Arguments({"/RD", dir.Path()}));
    QCOMPARE(Tree(window)->Root(), TreeRoot::Desktop);
    QCOMPARE(Button(window, "ToolButton8")->text(), QStringLiteral("デスクトップ"));
    QVERIFY(Tree(window)->Path() != Q(dir.Path()));
}

void StartupTest::folderBelowAHiddenFolderIsSelectedWithHiddenFoldersShown() {
    TempDir dir;
    const std::string folder = dir.MakeFolder(".hidden/inner");
    TfrmQuivet window(Arguments({folder}));
    // The tree shows hidden folders so that it can select a folder lying below ".hidden".
    QVERIFY(Tree(window)->ShowHidden());
    QCOMPARE(Tree(window)->Path(), Q(folder));
    QVERIFY(Action(window, "actStart")->isEnabled());
}

void StartupTest::unattendedTrialSavesItsResultsAndCloses() {
    TempDir dir;
    const std::string sub = dir.MakeFolder("sub");
    // The file gets kOld while the sub-folder keeps its own time, which the trial must leave
    // unchanged.
    SetRealTimes(dir.MakeFile("sub/file.txt", "x"), kOld);
    const FileTime before = RealTimes(sub).lastWrite;
    const std::string result = dir / "out/result.csv";
    TfrmQuivet window(Arguments({"/t", "/f:" + result, dir.Path()}));
    window.show();
    // Right after show, with no action triggered, the unattended trial is already running and the
    // start button reads as a stop button.
    QVERIFY(window.IsRunning());
    QVERIFY(window.IsUnattended());
    QCOMPARE(Button(window, "ToolButton2")->text(), QStringLiteral("中止"));
    QVERIFY(WaitForRunEnd(window));
    // The window is hidden after the unattended run ends.
    QVERIFY(!window.isVisible());
    QCOMPARE(EndMessage(window), QStringLiteral("試行を終了しました。"));
    QCOMPARE(RealTimes(sub).lastWrite, before);
    QFile saved(Q(result));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = saved.readAll().split('\n');
    QCOMPARE(lines.size(), 4); // header, the sub-folder, the folder, and nothing after the last line break
    // The first data line has an empty first cell followed by the quoted sub-folder path.
    QVERIFY(lines[1].startsWith("\"\",\"" + QByteArray::fromStdString(sub) + "\""));
}

void StartupTest::unwritableResultFileDoesNotStopTheUnattendedEnd() {
    TempDir dir;
    dir.MakeFile("sub/file.txt", "x");
    // A file named "blocker" stands where the result path needs a folder, so saving the result
    // cannot succeed.
    const std::string blocked = dir.MakeFile("blocker", "a file where a folder would have to be");
    TfrmQuivet window(Arguments({"/s", "/f:" + blocked + "/out/result.tsv", dir.Path()}));
    window.show();
    QVERIFY(WaitForRunEnd(window));
    // No message box waits for an answer: the window closes as after any unattended run.
    QVERIFY(!window.isVisible());
    // The failed save does not change the end message of the real run started with /s.
    QCOMPARE(EndMessage(window), QStringLiteral("終了しました。"));
}

void StartupTest::optionFileOnTheCommandLineYieldsToTheSwitches() {
    TempDir dir;
    const std::string first = dir.MakeFolder("first");
    const std::string second = dir.MakeFolder("second");
    dir.MakeFile("first/a.txt", "x");
    dir.MakeFile("second/b.txt", "y");
    TQuivetOption options;
    options.IsMyComputer = false;
    options.IsFolderList = true;
    options.SelectedFolder = dir.Path();
    // Folder list entries are separated by CRLF, with one after the last entry as well.
    options.FolderListItems = first + "\r\n" + second + "\r\n";
    options.StampZipLzh = true;
    options.IgnoreSubFolder = true;
    options.UpdateToRoot = true;
    WriteOptionFile(dir / "job.fl", options);

    // The command line gives a trial, /z- and the option file. The file supplies the folder list
    // and UpdateToRoot, /z- overrides StampZipLzh, and IgnoreSubFolder from the file is not
    // applied.
    TfrmQuivet window(Arguments({"/t", "/z-", dir / "job.fl"}));
    QVERIFY(window.IsRunning());
    QVERIFY(window.IsFolderListShown());
    QCOMPARE(window.FListFile, Q(dir / "job.fl"));
    QVERIFY(!Action(window, "mnuZipLzh")->isChecked());    // the switch wins over the file
    QVERIFY(!Action(window, "mnuSubFolder")->isChecked()); // only the command line decides this one
    QVERIFY(Action(window, "mnuUpdateToRoot")->isChecked());
    QVERIFY(WaitForRunEnd(window));
    QCOMPARE(EndMessage(window), QStringLiteral("試行を終了しました。"));
    const TResultsModel& rows = *Results(window);
    // The second folder's row carries folder index 1, its zero-based position in the folder list,
    // where first is 0.
    QCOMPARE(rows.index(RowOf(rows, Q(second)), 0).data(TResultsModel::FolderIndexRole), QVariant(1));
}

void StartupTest::programRunsUnattendedWithoutADisplay() {
    TempDir dir;
    const std::string sub = dir.MakeFolder("sub");
    SetRealTimes(dir.MakeFile("sub/file.txt", "x"), kOld);
    // The folder gets a time different from its file's, so that the check at the end can tell
    // whether the trial changed it.
    SetRealTimes(sub, FromUnixSeconds(1500000000));
    const std::string result = dir / "result.csv";
    const Finished finished = RunProgram(Arguments({"/t", "/f:" + result, dir.Path()}));
    QCOMPARE(finished.exitCode, 0);
    QFile saved(Q(result));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved row pairs the sub-folder with its file's time, kOld, which is the stamp a real run
    // would give it.
    QVERIFY(saved.readAll().contains(QByteArray::fromStdString("\"" + sub + "\",\"2001/01/01 00:00:00\"")));
    // A trial run writes nothing.
    QCOMPARE(RealTimes(sub).lastWrite, FromUnixSeconds(1500000000));
}

void StartupTest::programWithoutADisplayRefusesAWindowNoOneSees() {
    TempDir dir;
    const Finished finished = RunProgram(Arguments({dir.Path()}));
    // A plain path with neither /t nor /s asks for a window. Without a display this ends with
    // status 2, and the message points to quivet-cli.
    QCOMPARE(finished.exitCode, 2);
    QVERIFY(finished.errors.contains("quivet-cli"));
}

void StartupTest::programWithoutADisplaySaysWhenNothingCanRun() {
    TempDir dir;
    // A real run over a missing folder cannot start, which gives status 2 and a "did not start"
    // message.
    const Finished finished = RunProgram(Arguments({"/s", dir / "missing"}));
    QCOMPARE(finished.exitCode, 2);
    QVERIFY(finished.errors.contains("did not start"));
}

// A real run that could not be undone never starts; the one message names the journal, not a missing folder.
void StartupTest::unattendedRealRunWithoutAJournalSaysOnlyWhy() {
    TempDir dir;
    const std::string sub = dir.MakeFolder("sub");
    QProcessEnvironment environment = WithoutDisplay();
    // XDG_DATA_HOME points at a regular file, so no folder can be made under it for the undo
    // journal.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), Q(dir.MakeFile("not-a-folder", "x")));
    const Finished finished = RunProgram(Arguments({"/s", dir.Path()}), environment);
    QCOMPARE(finished.exitCode, 2);
    // Counting "quivet:" checks that exactly one message was written, not a second one about the
    // folder.
    QCOMPARE(finished.errors.count("quivet:"), 1);
    QVERIFY2(finished.errors.contains("did not start") && finished.errors.contains("undo journal"),
             finished.errors.constData());
}

// Also where a window could be shown (here offscreen on request): a run that cannot start ends the program
// with the usage status and a message naming what was wrong, instead of idling forever.
void StartupTest::unattendedRunAlwaysEnds() {
    TempDir dir;
    QProcessEnvironment offscreen = WithoutDisplay();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const std::string notSettings = dir.MakeFile("unreadable.fl", "[Option]\r\nroot=FolderList\r\n");
    // Empty permissions make the option file unreadable for any user except root.
    QFile::setPermissions(Q(notSettings), QFileDevice::Permissions());
    struct Case {
        QStringList arguments;
        std::string named;
    };
    // Each case pairs a command line with the text its error output must contain.
    std::vector<Case> cases{{Arguments({"/t", "/f:" + (dir / "out.csv"), dir / "missing"}), dir / "missing"},
                            {Arguments({"/s"}), "/s: folder not found"}}; // the last argument is the path
    if (::geteuid() != 0) {                                               // root reads any file
        cases.push_back({Arguments({"/t", notSettings}), notSettings});
    }
    for (const Case& item : cases) {
        const Finished finished = RunProgram(item.arguments, offscreen);
        QCOMPARE(finished.exitCode, 2);
        QVERIFY2(finished.errors.contains(QByteArray::fromStdString(item.named)), finished.errors.constData());
    }
    // None of the runs began writing results, so the /f: file of the first case was never created.
    QVERIFY(!QFile::exists(Q(dir / "out.csv")));
}

void StartupTest::unattendedRunReportsItsOutcomeInItsExitStatus() {
    TempDir dir;
    dir.MakeFile("sub/file.txt", "x");
    // Writes to /dev/full fail with a full-disk error. The trial ends with status 3, and the
    // message names the file.
    const Finished full = RunProgram(Arguments({"/t", "/f:/dev/full", dir.Path()}));
    QCOMPARE(full.exitCode, 3);
    QVERIFY2(full.errors.contains("/dev/full: "), full.errors.constData());
    const std::string fifo = dir / "rows.fifo";
    // Opening a FIFO for writing blocks until a reader has it open, which is why cat is started
    // first.
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    QProcess reader;
    reader.start(QStringLiteral("cat"), {Q(fifo)});
    QVERIFY(reader.waitForStarted());
    const Finished toFifo = RunProgram(Arguments({"/t", "/f:" + fifo, dir.Path()}));
    QCOMPARE(toFifo.exitCode, 0);
    // cat ends only when the program closes the FIFO, and its output then holds the row for "sub".
    QVERIFY(reader.waitForFinished());
    QVERIFY(reader.readAllStandardOutput().contains(QByteArray::fromStdString(dir / "sub")));
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
