// A run over a copy of the bundled sample tree, as a user would start it: rows of every kind with their dates.
// With QUIVET_SCREENSHOT set to a file name, the window is also saved there as a picture after the run.
#include "gui_test_support.h"

#include "app/image_list.h"
#include "app/main_window.h"
#include "app/shell_tree_view.h"
#include "engine/date_time.h"
#include "engine/file_time_conversion.h"
#include "run/results_model.h"
#include "temp_dir.h"

#include <QAction>
#include <QFile>
#include <QSplitter>
#include <QTreeView>
#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace quivet;
using namespace quivet::test;

namespace {

// "yyyy-MM-dd HH:mm:ss" in local time, as the sample's times.tsv writes it.
FileTime LocalTime(const std::string& text) {
    DateTimeFields fields;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &fields.year, &fields.month, &fields.day, &fields.hour,
                &fields.minute, &fields.second);
    return LocalDateTimeToFileTime(*EncodeDateTime(fields), SystemTimeZone());
}

// The sample tree copied, with the file times git does not keep, and the empty folder git cannot keep.
std::string CopySample(const TempDir& dir) {
    const std::string sample = dir / "sample";
    std::filesystem::copy(QUIVET_SOURCE_DIR "/sample", sample, std::filesystem::copy_options::recursive);
    std::filesystem::remove(sample + "/times.tsv");
    dir.MakeFolder("sample/空のフォルダ");
    std::ifstream times(QUIVET_SOURCE_DIR "/sample/times.tsv");
    for (std::string line; std::getline(times, line);) {
        const std::size_t tab = line.find('\t');
        if (!line.empty() && line[0] != '#' && tab != std::string::npos) {
            SetRealTimes(sample + "/" + line.substr(0, tab), LocalTime(line.substr(tab + 1)));
        }
    }
    return sample;
}

} // namespace

class SampleRunTest : public QObject {
    Q_OBJECT

private slots:
    void sampleRunShowsEveryKindOfRow();
};

void SampleRunTest::sampleRunShowsEveryKindOfRow() {
    TempDir dir;
    const std::string sample = CopySample(dir);
    TfrmQuivet window({Q(sample)});
    TQuivetOption options = window.CollectOptions();
    options.IsValid = true;
    options.StampDateFile = true;
    options.StampEmptyFolder = true;
    options.IgnoreExcludePath = true;
    options.ExcludePathItems = "(?i)\\.bak$\r\n";
    window.ApplyOptions(options);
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
        const QString path = Q(row.path.empty() ? sample : sample + "/" + row.path);
        const int index = RowOf(rows, path);
        QVERIFY2(index >= 0, qPrintable(path));
        QCOMPARE(rows.Row(index).mark, row.mark);
        if (!row.lastWrite.isEmpty()) {
            QCOMPARE(rows.index(index, 1).data().toString(), row.lastWrite);
        }
    }
    // Hidden files and thumbs.db are skipped without a row.
    for (const QString& path : RowPaths(rows)) {
        QVERIFY2(!path.endsWith(QStringLiteral(".notes.txt")) && !path.endsWith(QStringLiteral("Thumbs.db")),
                 qPrintable(path));
    }

    const QString screenshot = qEnvironmentVariable("QUIVET_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        // Room for the rows, and the tree showing just the way down to the folder of the run.
        window.resize(1100, 560);
        window.findChild<QSplitter*>(QStringLiteral("Splitter1"))->setSizes({150, 400});
        TShellTreeView* tree = Tree(window);
        tree->collapseAll();
        QVERIFY(tree->SelectPath(Q(sample)));
        tree->scrollToItem(tree->currentItem(), QAbstractItemView::PositionAtCenter);
        auto* list = window.findChild<QTreeView*>(QStringLiteral("ListView1"));
        list->resizeColumnToContents(0);
        list->setCurrentIndex(rows.index(1, 0));
        QVERIFY(window.grab().save(screenshot));
    }
}

QTEST_MAIN(SampleRunTest)
#include "sample_run_test.moc"
