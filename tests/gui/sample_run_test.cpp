// A run over a copy of the bundled sample tree, as a user would start it: rows of every kind with their dates.
#include "gui_test_support.h"

#include "app/main_window.h"
#include "run/results_model.h"
#include "temp_dir.h"
#include "vocabulary/date_time.h"
#include "vocabulary/file_time_conversion.h"
#include "widgets/image_list.h"
#include "widgets/shell_tree_view.h"

#include <QAction>
#include <QFile>
#include <QSplitter>
#include <QTreeView>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

class SampleRunTest : public QObject {
    Q_OBJECT

private slots:
    void sampleRunShowsEveryKindOfRow();
};

void SampleRunTest::sampleRunShowsEveryKindOfRow() {
    TempDir dir;
    // The run works on a copy inside the temporary folder, and every expected path below is built
    // from that copy's path.
    const std::string sample = CopySample(dir);
    TfrmQuivet window({Q(sample)});
    UseSampleOptions(window);
    window.resize(820, 560);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    QCOMPARE(EndMessage(window), QStringLiteral("終了しました。"));

    const TResultsModel& rows = *Results(window);
    QCOMPARE(rows.headerData(0, Qt::Horizontal).toString(), QStringLiteral("フォルダ名／ファイル名"));
    struct Expected {
        std::string path;
        QString lastWrite;
        ResultMark mark;
    };
    // Paths are relative to the copied sample, and an empty path stands for the sample folder
    // itself. An empty lastWrite skips the date check, which suits the ignored row that has no
    // date to compare.
    const Expected expected[] = {
        {"写真/2019 旅行/20190503_101500.jpg", QStringLiteral("2019/05/03 10:15:00"), ResultMark::Stamped},
        {"写真/2019 旅行", QStringLiteral("2019/05/04 18:30:00"), ResultMark::Stamped},
        {"写真/2021", QStringLiteral("2021/08/14 16:20:00"), ResultMark::Stamped},
        {"書類/report.txt.bak", QString(), ResultMark::Ignored},
        {"書類", QStringLiteral("2020/02/01 10:00:00"), ResultMark::Stamped},
        {"空のフォルダ", QStringLiteral("1980/01/01 00:00:00"), ResultMark::Stamped},
        {"", QStringLiteral("2021/08/14 16:20:00"), ResultMark::Stamped},
    };
    for (const Expected& row : expected) {
        // Joining with "/" only when the path is non-empty keeps the root row's path free of a
        // trailing slash.
        const QString path = Q(row.path.empty() ? sample : sample + "/" + row.path);
        // RowOf gives a negative index when no row has the path, so the check below prints the
        // missing path instead of reading a wrong row.
        const int index = RowOf(rows, path);
        QVERIFY2(index >= 0, qPrintable(path));
        QCOMPARE(rows.Row(index).mark, row.mark);
        if (!row.lastWrite.isEmpty()) {
            QCOMPARE(rows.index(index, 1).data().toString(), row.lastWrite);
        }
    }
    // Hidden files and thumbs.db are skipped without a row.
    for (const QString& path : RowPaths(rows)) {
        // The checks run on full paths, so any row whose path ends in one of these names fails the
        // test with that path printed.
        QVERIFY2(!path.endsWith(QStringLiteral(".notes.txt")) && !path.endsWith(QStringLiteral("Thumbs.db")),
                 qPrintable(path));
    }
}

QTEST_MAIN(SampleRunTest)
#include "sample_run_test.moc"
