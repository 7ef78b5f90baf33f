// The results list: its ordering, row kinds and icons, column sorting and opening a row.
#include "gui_test_support.h"

#include "app/data_location.h"
#include "app/folder_list_panel.h"
#include "app/main_window.h"
#include "export/result_export.h"
#include "run/file_icon_cache.h"
#include "run/list_compare.h"
#include "run/report_row.h"
#include "run/results_model.h"
#include "temp_dir.h"
#include "widgets/image_list.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTreeView>
#include <QtTest>

#include <numeric>

using namespace quivet;
using namespace quivet::test;

namespace {

// True when any UTF-16 unit falls in U+3000 to U+9FFF or U+FF00 to U+FFEF; full-width Latin
// letters count too.
bool HasJapanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
    });
}

// Collapses a comparison result to -1, 0 or 1, so expectations do not depend on its magnitude.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Only the first of the four dates is set; a date of 0 is the empty cell, and it sorts as empty in
// the tests below.
ResultRecord Record(const std::string& path, TDateTime lastWrite) {
    ResultRecord record;
    record.path = path;
    record.dates = {lastWrite, 0, 0, 0};
    return record;
}

QueuedReport Report(const std::string& path, bool stamped, bool ignored, bool isFile) {
    QueuedReport report;
    report.args.PathName = path;
    report.args.Stamped = stamped;
    report.args.Ignored = ignored;
    report.isFile = isFile;
    return report;
}

// The results list, or the result tree shown in its place.
QTreeView* Shown(const QWidget& window) {
    // Found by object name; when the list is hidden, the tree is returned without checking that it
    // is visible.
    auto* list = window.findChild<QTreeView*>(QStringLiteral("ListView1"));
    return list->isVisible() ? list : window.findChild<QTreeView*>(QStringLiteral("VirtualStringTree1"));
}

void ClickHeader(QTreeView* view, int column) {
    QHeaderView* header = view->header();
    // The click lands 5 pixels inside the section at mid-height, away from the section border
    // where a click would not select it.
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Folders b, c and a, each holding one file: 2005, 2010 and 2001.
void MakeThreeDatedFolders(const TempDir& dir) {
    // Created in the order b, c, a, which is not the order of their names.
    const std::pair<const char*, long long> files[] = {{"b", 1104537600}, {"c", 1262304000}, {"a", 978307200}};
    for (const auto& [name, seconds] : files) {
        SetRealTimes(dir.MakeFile(std::string(name) + "/file.txt", "x"), FromUnixSeconds(seconds));
    }
}

} // namespace

class ResultsListTest : public QObject {
    Q_OBJECT

private slots:
    void textsCompareByCodeUnitWithOnlyAsciiFolded_data();
    void textsCompareByCodeUnitWithOnlyAsciiFolded();
    void sortingPutsEmptyDatesFirstAndKeepsEqualRowsInOrder();
    void sortingKeepsTheSelectedRowSelected();
    void rowsKeepTheirTextsThroughEverySort_data();
    void rowsKeepTheirTextsThroughEverySort();
    void columnClicksAlternateTheDirectionAcrossBothLists();
    void rowKindGivesIconAndMark_data();
    void rowKindGivesIconAndMark();
    void extensionsDifferingInCaseShareOneIconPair();
    void modelStaysConsistentWhileARunFillsIt();
    void doubleClickOpensTheSelectedRowOnly();
    void sortArrowMatchesTheRows();
    void exportsCarryTheInterfaceLanguagesHeaders();
};

void ResultsListTest::textsCompareByCodeUnitWithOnlyAsciiFolded_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("ascii letters fold") << QStringLiteral("abc") << QStringLiteral("ABC") << 0;
    // Folding happens before the compare: "a" against "B" becomes A against B, giving -1.
    QTest::newRow("folded before compared") << QStringLiteral("a") << QStringLiteral("B") << -1;
    // "_" (0x5F) sorts after "a" only if letters are folded to upper case (A to Z is 0x41 to
    // 0x5A); folded to lower case (0x61) it would sort first.
    QTest::newRow("underscore after folded letters") << QStringLiteral("_") << QStringLiteral("a") << 1;
    QTest::newRow("prefix first") << QStringLiteral("/data/a") << QStringLiteral("/data/a/b") << -1;
    QTest::newRow("empty first") << QString() << QStringLiteral("2001/01/01 00:00:00") << -1;
    // The year-first date text compares in time order character by character.
    QTest::newRow("dates chronological") << QStringLiteral("2001/12/31 23:59:59")
                                         << QStringLiteral("2010/01/01 00:00:00") << -1;
    // U+00E9 against U+00C9: 0xE9 > 0xC9, so the result is 1 with no folding.
    QTest::newRow("no folding beyond ascii") << QStringLiteral("é") << QStringLiteral("É") << 1;
    QTest::newRow("full-width letters stay apart") << QStringLiteral("ａ") << QStringLiteral("Ａ") << 1;
    // By UTF-16 code unit a character beyond U+FFFF (a surrogate pair) sorts before U+E000 to U+FFFF.
    QTest::newRow("surrogates before the private area") << QStringLiteral("😀") << QStringLiteral("\uFF21") << -1;
    // U+30A9 against U+30A1 in the second unit decides this, giving 1.
    QTest::newRow("kana by code unit") << QStringLiteral("フォルダ") << QStringLiteral("ファイル") << 1;
}

void ResultsListTest::textsCompareByCodeUnitWithOnlyAsciiFolded() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(Sign(CompareListText(QStringView(a), QStringView(b))), order);
    // Swapping the arguments must negate the result.
    QCOMPARE(Sign(CompareListText(QStringView(b), QStringView(a))), -order);
    // The rows keep their paths in UTF-8: that form must sort the same way.
    const std::string a8 = a.toStdString();
    const std::string b8 = b.toStdString();
    // The byte form must follow UTF-16 order, not raw byte order: the surrogate row above would
    // flip under a plain byte compare.
    QCOMPARE(Sign(CompareListText(std::string_view(a8), std::string_view(b8))), order);
}

void ResultsListTest::sortingPutsEmptyDatesFirstAndKeepsEqualRowsInOrder() {
    ImageList images;
    TResultsModel model(images);
    // Dates are counted in days, so 0.2 / 86400 adds 0.2 seconds; the dates still show the same
    // second.
    model.Append({Record("/r/late", 40000.5), Record("/r/none1", 0), Record("/r/early", 30000.25),
                  Record("/r/none2", 0), Record("/r/same-second", 40000.5 + 0.2 / 86400.0)});
    // Ascending on column 1 puts the empty dates first. Rows with the same shown second tie and
    // keep their list order.
    model.SortByColumn(1, false);
    // Two dates in the same shown second compare equal and keep their order, as do the empty cells.
    QCOMPARE(RowPaths(model),
             (QStringList{QStringLiteral("/r/none1"), QStringLiteral("/r/none2"), QStringLiteral("/r/early"),
                          QStringLiteral("/r/late"), QStringLiteral("/r/same-second")}));
    // Descending puts the empty dates last, yet tied rows keep their order rather than being
    // reversed: late stays before same-second, none1 before none2.
    model.SortByColumn(1, true);
    QCOMPARE(RowPaths(model),
             (QStringList{QStringLiteral("/r/late"), QStringLiteral("/r/same-second"), QStringLiteral("/r/early"),
                          QStringLiteral("/r/none1"), QStringLiteral("/r/none2")}));
    // Paths ascending: "early" is first because e < l < n < s.
    model.SortByColumn(0, false);
    QCOMPARE(RowPaths(model).first(), QStringLiteral("/r/early"));
}

void ResultsListTest::rowsKeepTheirTextsThroughEverySort_data() {
    QTest::addColumn<QStringList>("paths"); // as UTF-8 bytes in Latin-1 strings, so malformed ones stay malformed
    QTest::addColumn<QList<double>>("dates");
    // Latin-1 maps each byte to exactly one character, and toLatin1() restores the same bytes,
    // whatever their encoding.
    const auto bytes = [](std::initializer_list<const char*> items) {
        QStringList list;
        for (const char* item : items) {
            list << QString::fromLatin1(item);
        }
        return list;
    };
    // Rows of one folder share its text: files of a folder, of its sub-folders and of folders named like them.
    QTest::newRow("many folders sharing prefixes")
        << bytes({"/r/a/x", "/r/a/X", "/r/ab/x", "/r/a/b/x", "/r/A/x", "/r/a", "/r/a/b", "/r/ab", "/r/a/x.y", "/r/a/x",
                  "/r/A"})
        << QList<double>{40000.5, 0, 30000.25, 40000.5 + 0.2 / 86400.0, 40000.5, 0, 1.5, 36526, 40000.75, 0, 2};
    QTest::newRow("no separator, the root, a trailing or doubled separator")
        << bytes({"x", "/", "/x", "/a/", "//x", "/a//b", "", "/a"}) << QList<double>{1, 2, 3, 0, 5, 6, 0, 8};
    QTest::newRow("non-ASCII and malformed names")
        << bytes({"/r/\xC3\xA9", "/r/\xC3\x89", "/r/\xF0\x9F\x98\x80", "/r/\xEF\xBC\xA1", "/r/\xFF", "/\xE3\x83\x95/a",
                  "/\xE3\x83\x95/A"})
        << QList<double>{0, 1, 0, 1, 0, 1, 0};
    // Four-digit years are shown by every other date; these are not.
    QTest::newRow("dates outside four-digit years")
        << bytes({"/r/a", "/r/b", "/r/c", "/r/d", "/r/e"}) << QList<double>{-700000.5, 3000000, 0, 40000, -700000.5};
}

void ResultsListTest::rowsKeepTheirTextsThroughEverySort() {
    QFETCH(QStringList, paths);
    QFETCH(QList<double>, dates);
    ImageList images;
    TResultsModel model(images);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::vector<ResultRecord> records;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // The path bytes come back through the Latin-1 round trip unchanged, including malformed
        // sequences.
        ResultRecord record = Record(paths[i].toLatin1().toStdString(), dates[i]);
        // Column 4 takes the next row's date, wrapping at the end, so it sorts differently from
        // column 1.
        record.dates[3] = dates[(i + 1) % dates.size()];
        // folderIndex alternates 0 and 1, and every third row (i % 3 == 0) gets its own failure
        // text; the others keep -1.
        record.folderIndex = static_cast<int>(i % 2);
        record.failure = i % 3 == 0 ? model.AddFailureText("why " + std::to_string(i)) : -1;
        records.push_back(record);
    }
    // Copied before the move, so the expected values outlive the records given to the model.
    const std::vector<ResultRecord> added = records;
    model.Append(std::move(records));
    // A persistent index on record 1 must follow it through every sort, as the check's last
    // comparison requires.
    const QPersistentModelIndex followed = model.index(1, 0);
    // Row r of the model must be the record added at order[r], in every text it shows and exports.
    const auto check = [&](const std::vector<std::size_t>& order) {
        for (int row = 0; row < model.Count(); ++row) {
            const ResultRecord& expected = added[order[static_cast<std::size_t>(row)]];
            QCOMPARE(model.Row(row).path, expected.path);
            QCOMPARE(model.index(row, 0).data().toString(), QString::fromStdString(expected.path));
            // Column c shows dates[c - 1]: column 4 shows dates[3].
            QCOMPARE(model.index(row, 4).data().toString(), DateCellText(expected.dates[3]));
            QCOMPARE(model.index(row, 0).data(TResultsModel::FolderIndexRole).toInt(), expected.folderIndex);
            // The tooltip is non-empty exactly when the row carries a failure.
            QCOMPARE(model.index(row, 0).data(Qt::ToolTipRole).toString().isEmpty(), expected.failure < 0);
            QCOMPARE(model.Row(row).failure, expected.failure);
            QCOMPARE(model.ExportRow(row).path, expected.path);
            QCOMPARE(model.ExportRow(row).dates[0], FormatDateTimeText(expected.dates[0]));
        }
        const auto at = std::find(order.begin(), order.end(), std::size_t{1});
        QCOMPARE(followed.row(), static_cast<int>(at - order.begin()));
    };
    std::vector<std::size_t> order(added.size());
    // Before any sort, the rows stay in the order they were appended.
    std::iota(order.begin(), order.end(), std::size_t{0});
    check(order);
    // The order of the shown texts, each made whole, as the list has always sorted.
    for (int column = 0; column < TResultsModel::kColumnCount; ++column) {
        for (const bool descending : {false, true}) {
            const auto text = [&](std::size_t i) {
                return column == 0 ? added[i].path
                                   : FormatDateTimeText(added[i].dates[static_cast<std::size_t>(column - 1)]);
            };
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return (descending ? -1 : 1) * CompareListText(std::string_view(text(a)), std::string_view(text(b))) <
                       0;
            });
            // Every column is sorted both ways, and each time every row's texts are checked
            // against the expected order.
            model.SortByColumn(column, descending);
            check(order);
        }
    }
}

void ResultsListTest::sortingKeepsTheSelectedRowSelected() {
    ImageList images;
    TResultsModel model(images);
    model.Append({Record("/b", 2), Record("/c", 3), Record("/a", 1)});
    QItemSelectionModel selection(&model);
    // Row 1 is "/c"; after the ascending path sort it moves to row 2, and the selection must move
    // with it.
    selection.select(model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    model.SortByColumn(0, false);
    QCOMPARE(selection.selectedRows().size(), 1);
    QCOMPARE(selection.selectedRows().first().data().toString(), QStringLiteral("/c"));
}

void ResultsListTest::columnClicksAlternateTheDirectionAcrossBothLists() {
    TempDir dir;
    MakeThreeDatedFolders(dir);
    TfrmQuivet window({Q(dir.Path())});
    window.show();
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    // The first click puts the result tree (flat, in the list's order) in the list's place; its header takes
    // the clicks from then on.
    const auto list = [&] { return Shown(window); };
    const TResultsModel& rows = *Results(window);
    // The root folder sorts first because its path is a prefix of the others, as in the "prefix
    // first" row above.
    const QStringList ascending = {Q(dir.Path()), Q(dir / "a"), Q(dir / "b"), Q(dir / "c")};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());

    ClickHeader(list(), 0);
    QCOMPARE(RowPaths(rows), ascending);
    // A second click on the same column turns the direction.
    ClickHeader(list(), 0);
    QCOMPARE(RowPaths(rows), descending);
    // One sort state for every column and for the folder-list panel: the panel's header takes the next turn.
    TFolderListPanel* panel = Panel(window);
    // Added to the panel as b, a, c, so an ascending sort visibly moves a to the top.
    for (const char* name : {"b", "a", "c"}) {
        window.AddFolderToList(Q(dir / name));
    }
    // The last turn was descending, so the panel's click sorts ascending and puts a at the top.
    ClickHeader(panel, 0);
    QCOMPARE(panel->topLevelItem(0)->text(0), Q(dir / "a"));
    // The next turn is descending, now on the last-write column.
    ClickHeader(list(), 1);
    QCOMPARE(RowPaths(rows).last(), Q(dir / "a")); // the new last-write times, now descending: 2001 last
    ClickHeader(list(), 0);
    // The following turn is ascending again, on the path column.
    QCOMPARE(RowPaths(rows), ascending);
}

void ResultsListTest::rowKindGivesIconAndMark_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("stamped");
    QTest::addColumn<bool>("ignored");
    QTest::addColumn<bool>("isFile");
    QTest::addColumn<int>("image");
    QTest::addColumn<int>("mark");
    // The marks are compared as ints, so the table can hold them.
    const int stamped = static_cast<int>(ResultMark::Stamped);
    const int notStamped = static_cast<int>(ResultMark::NotStamped);
    const int ignored = static_cast<int>(ResultMark::Ignored);
    QTest::newRow("folder stamped") << QStringLiteral("/d/photos") << true << false << false << int(imgFolder)
                                    << stamped;
    QTest::newRow("folder not stamped") << QStringLiteral("/d/photos") << false << false << false
                                        << int(imgFolderNotStamped) << notStamped;
    // A folder whose name ends in .ZIP still gets the zip icon: the extension is matched
    // regardless of letter case and of whether the row is a file.
    QTest::newRow("folder named like an archive")
        << QStringLiteral("/d/backup.ZIP") << true << false << false << int(imgZip) << stamped;
    // A not-stamped file takes the image after its stamped one: each type has a pair of adjacent
    // images.
    QTest::newRow("zip file not stamped")
        << QStringLiteral("/d/a.zip") << false << false << true << int(imgZip) + 1 << notStamped;
    QTest::newRow("lzh file") << QStringLiteral("/d/a.Lzh") << true << false << true << int(imgLzh) << stamped;
    QTest::newRow("ignored zip file shows the ignore icon")
        << QStringLiteral("/d/a.zip") << false << true << true << int(imgSpecialFiles) << ignored;
    // Without isFile the ignored flag has no effect: the row is shown as a folder not stamped,
    // with the NotStamped mark.
    QTest::newRow("ignored flag on a vanished file")
        << QStringLiteral("/d/gone.txt") << false << true << false << int(imgFolderNotStamped) << notStamped;
    QTest::newRow("file without extension")
        << QStringLiteral("/d/README") << true << false << true << int(imgFile) << stamped;
    // An unrecognised extension falls back to the generic file pair.
    QTest::newRow("file of an unknown type, not stamped")
        << QStringLiteral("/d/x.quivet-unknown-type") << false << false << true << int(imgFile) + 1 << notStamped;
}

void ResultsListTest::rowKindGivesIconAndMark() {
    QFETCH(QString, path);
    QFETCH(bool, stamped);
    QFETCH(bool, ignored);
    QFETCH(bool, isFile);
    QFETCH(int, image);
    QFETCH(int, mark);
    ImageList images;
    FileIconCache icons(images);
    const ResultRecord row = RecordFromReport(Report(path.toStdString(), stamped, ignored, isFile), icons);
    QCOMPARE(row.image, image);
    QCOMPARE(static_cast<int>(row.mark), mark);
    QCOMPARE(QString::fromStdString(row.path), path);
}

void ResultsListTest::extensionsDifferingInCaseShareOneIconPair() {
    ImageList images;
    FileIconCache icons(images);
    const int before = images.Count();
    const ResultRecord upper = RecordFromReport(Report("/d/a.TXT", true, false, true), icons);
    const ResultRecord lower = RecordFromReport(Report("/d/b.txt", false, false, true), icons);
    // Differing only in case, .TXT and .txt resolve to the same pair: stamped at its base, not
    // stamped one after it.
    QCOMPARE(lower.image, upper.image + 1);
    QVERIFY(images.Count() - before <= 2); // at most one pair was added
    // Release removes the images the cache added, bringing the count back to its starting value.
    icons.Release();
    QCOMPARE(images.Count(), before);
}

void ResultsListTest::modelStaysConsistentWhileARunFillsIt() {
    TempDir dir;
    for (int i = 0; i < 60; ++i) {
        // i % 7 spreads the 60 g folders over f0 to f6, each holding one file.
        dir.MakeFile("f" + std::to_string(i % 7) + "/g" + std::to_string(i) + "/file.txt", "x");
    }
    TfrmQuivet window({Q(dir.Path())});
    // The tester is attached before the run starts, so every row insertion and reset during the
    // run is checked.
    QAbstractItemModelTester tester(Results(window), QAbstractItemModelTester::FailureReportingMode::QtTest);
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    // Rows are folders: 60 g folders, 7 f folders and the root.
    QCOMPARE(Results(window)->rowCount(), 60 + 7 + 1);
    Results(window)->SortByColumn(0, true);
    // A second run over a sorted model must replace the rows, not add to them, so the count is
    // unchanged.
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    QCOMPARE(Results(window)->rowCount(), 60 + 7 + 1);
}

void ResultsListTest::doubleClickOpensTheSelectedRowOnly() {
    TempDir dir;
    dir.MakeFile("sub/file.txt", "x");
    TfrmQuivet window({Q(dir.Path())});
    window.show();
    QStringList opened;
    // Opening is replaced by recording the path, so the test sees which rows would have been
    // opened.
    window.SetShellOpener([&](const QString& path) { opened.push_back(path); });
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    auto* list = window.findChild<QTreeView*>(QStringLiteral("ListView1"));

    // With nothing selected, the open command opens nothing.
    Action(window, "mnuDOpen")->trigger();
    QVERIFY(opened.isEmpty());
    const QModelIndex second = list->model()->index(1, 0);
    list->selectionModel()->select(second, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The signal is emitted directly, with row 1 already selected.
    emit list->doubleClicked(second);
    QCOMPARE(opened, QStringList{second.data().toString()});
    // The menu command opens the selected row again, making two.
    Action(window, "mnuDOpen")->trigger();
    QCOMPARE(opened.size(), 2);
}

void ResultsListTest::sortArrowMatchesTheRows() {
    TempDir dir;
    MakeThreeDatedFolders(dir);
    TfrmQuivet window({Q(dir.Path())});
    window.show();
    const TResultsModel& rows = *Results(window);
    const auto arrowShown = [&] { return Shown(window)->header()->isSortIndicatorShown(); };
    // The rows of a column in list order, and whether they are in the order the header's arrow shows.
    const auto inArrowOrder = [&] {
        QHeaderView* header = Shown(window)->header();
        const int column = header->sortIndicatorSection();
        // The direction comes from the header's arrow, not from the model.
        const int sign = header->sortIndicatorOrder() == Qt::AscendingOrder ? 1 : -1;
        for (int row = 1; row < rows.Count(); ++row) {
            const QString before = rows.index(row - 1, column).data().toString();
            const QString after = rows.index(row, column).data().toString();
            // Adjacent rows are compared by their shown text, using the list's own comparison, in
            // the arrow's direction.
            if (sign * CompareListText(QStringView(before), QStringView(after)) > 0) {
                return false;
            }
        }
        return true;
    };

    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    // After a run the rows are in the order the run found them: no arrow.
    QVERIFY(!arrowShown());
    // Sort column -1 means the rows are unsorted.
    QCOMPARE(rows.SortColumn(), -1);

    // Repeating a column turns its direction; after the first click the tree is the view shown, so
    // Shown() is queried each time.
    for (int column : {0, 0, 1, 1, 3}) {
        ClickHeader(Shown(window), column);
        QVERIFY(arrowShown());
        QCOMPARE(Shown(window)->header()->sortIndicatorSection(), column);
        // The arrow's direction must match the model's own direction.
        QCOMPARE(Shown(window)->header()->sortIndicatorOrder(),
                 rows.SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
        QVERIFY2(inArrowOrder(), qPrintable(RowPaths(rows).join(QLatin1Char(' '))));
    }

    // The next run gives new rows in its own order: the arrow goes again, in both views.
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    QVERIFY(!arrowShown());
    // Both views are checked by name, because only one of them is shown.
    QVERIFY(!Find<QTreeView>(&window, "ListView1")->header()->isSortIndicatorShown());
    QVERIFY(!Find<QTreeView>(&window, "VirtualStringTree1")->header()->isSortIndicatorShown());
}

void ResultsListTest::exportsCarryTheInterfaceLanguagesHeaders() {
    TempDir dir;
    dir.MakeFile("a/x.txt", "x");
    TempDir out;
    const std::pair<InterfaceLanguage, const char*> languages[] = {{InterfaceLanguage::Japanese, "ja.csv"},
                                                                   {InterfaceLanguage::English, "en.csv"}};
    for (const auto& [language, name] : languages) {
        // Set before the window is built, so its captions are in that language.
        UseInterfaceLanguage(language);
        TfrmQuivet window({Q(dir.Path())});
        Action(window, "actStart")->trigger();
        QVERIFY(WaitForRunEnd(window));
        // Supplies the save path to the file dialog that the save command opens.
        AnswerNextFileDialog(Q(out / name));
        Action(window, "actSaveResults")->trigger();
        QFile saved(Q(out / name));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The first line with any U+FEFF byte-order mark removed and its line end trimmed.
        const QString header = QString::fromUtf8(saved.readLine()).remove(QChar(0xFEFF)).trimmed();
        // The list's own captions, as the window shows them.
        for (int column = 0; column < TResultsModel::kColumnCount; ++column) {
            const QString caption = Results(window)->headerData(column, Qt::Horizontal).toString();
            QVERIFY2(header.contains(caption), qPrintable(header + QStringLiteral(" / ") + caption));
        }
        if (language == InterfaceLanguage::Japanese) {
            // Unchanged under Japanese: the captions quivet-cli writes too.
            QCOMPARE(header.toStdString() + "\r\n", FormatResultHeader(ResultColumnCaptions(false), ExportFormat::Csv));
        } else {
            QVERIFY2(!HasJapanese(header), qPrintable(header));
        }
        // The copy of the list carries the same captions (tab-separated).
        Action(window, "mnuCopy")->trigger();
        const QString copied = QGuiApplication::clipboard()->text().section(QStringLiteral("\r\n"), 0, 0);
        // The copy holds one more field than there are columns, with the mark first, so column 1's
        // caption is field 2.
        QCOMPARE(copied.split(QLatin1Char('\t')).size(), TResultsModel::kColumnCount + 1); // the mark first
        QCOMPARE(copied.section(QLatin1Char('\t'), 2, 2), Results(window)->headerData(1, Qt::Horizontal).toString());
        // The copied first line contains Japanese text exactly when the interface is not English.
        QCOMPARE(language == InterfaceLanguage::English, !HasJapanese(copied));
    }
    // Leaves the interface language at Japanese, the one the loop began with.
    UseInterfaceLanguage(InterfaceLanguage::Japanese);
}

// QTEST_MAIN creates the application and runs the slots of ResultsListTest.
QTEST_MAIN(ResultsListTest)
#include "results_list_test.moc"
