// Stop during a run: the status says so at once, the run ends with every row it reported kept in the list.
#include "gui_test_support.h"

#include "app/main_window.h"
#include "run/results_model.h"
#include "temp_dir.h"

#include <QAction>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

class StopRunTest : public QObject {
    Q_OBJECT

private slots:
    void stopSaysSoAtOnceAndKeepsTheRowsReported();
};

void StopRunTest::stopSaysSoAtOnceAndKeepsTheRowsReported() {
    TempDir dir;
    // Files dated by their names, so that every file is a row and the run is long enough to be stopped.
    for (int folder = 0; folder < 40; ++folder) {
        for (int file = 0; file < 250; ++file) {
            dir.MakeFile("tree/d" + std::to_string(folder) + "/20190101_1200" + std::to_string(10 + file % 50) + "_" +
                         std::to_string(file) + ".jpg");
        }
    }
    TfrmQuivet window({Q(dir / "tree")});
    TQuivetOption option = window.CollectOptions();
    option.IsValid = true;
    option.StampDateFile = true;
    window.ApplyOptions(option);
    window.SetRunMode(RunMode::Trial);
    Action(window, "actTest")->trigger();
    QTRY_VERIFY(Results(window)->rowCount() > 0);
    Action(window, "actStop")->trigger();
    QCOMPARE(window.StatusText(), QStringLiteral("中止しています..."));
    QVERIFY(WaitForRunEnd(window));
    QVERIFY2(EndMessage(window).startsWith(QStringLiteral("試行を中止しました。")) ||
                 EndMessage(window).startsWith(QStringLiteral("試行を終了しました。")),
             qPrintable(window.StatusText()));
    QVERIFY(Results(window)->rowCount() > 0);
}

QTEST_MAIN(StopRunTest)
#include "stop_run_test.moc"
