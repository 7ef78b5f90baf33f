// The result tree view in the window: tree mode filled live by a run, flat mode sorted like the list, the
// question above 500 rows, the run's elapsed time, the list's row following the tree, the export in tree order.
// With QUIVET_SCREENSHOT set to a file name, the window in tree mode is saved there as a picture.
#include "gui_test_support.h"

#include "app/main_window.h"
#include "run/results_model.h"
#include "temp_dir.h"
#include "treeview/result_tree_model.h"
#include "treeview/vst_utils.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTimeEdit>
#include <QTreeView>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

namespace {

// This is the result tree view, looked up by object name.
QTreeView* TreeView(const QWidget& window) {
    return Find<QTreeView>(&window, "VirtualStringTree1");
}

// This is the flat result list, which tree mode hides.
QTreeView* ListView(const QWidget& window) {
    return Find<QTreeView>(&window, "ListView1");
}

// Column 0 of every node, nested lines indented by two spaces a level; the parents expanded are marked "+".
QStringList Outline(const QTreeView& view, const QModelIndex& parent = {}, int depth = 0) {
    QStringList lines;
    const QAbstractItemModel& model = *view.model();
    // The walk is depth-first, so each parent's line comes before its children's lines. For the
    // nested tree, this gives "+root", "  +A", "    +B" and so on.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // A leaf or a collapsed parent gets no "+".
        const QString mark = model.hasChildren(index) && view.isExpanded(index) ? QStringLiteral("+") : QString();
        lines << QString(depth * 2, QLatin1Char(' ')) + mark + index.data().toString();
        lines << Outline(view, index, depth + 1);
    }
    return lines;
}

void ClickHeader(QTreeView* view, int column) {
    QHeaderView* header = view->header();
    // The click lands 5 pixels right of the section's left edge, half-way down the header, so it
    // hits the wanted section and not the boundary between sections.
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Path lines of an export text (the second cell of every line after the header).
QStringList ExportedPaths(const QString& text, QChar separator) {
    QStringList paths;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The first line is the header and holds no path.
    lines.removeFirst();
    for (const QString& line : lines) {
        // The text ends with CRLF, which leaves an empty last piece that is skipped here.
        if (!line.isEmpty()) {
            // section(separator, 1, 1) takes the second field. Removing every double quote turns a
            // quoted CSV cell into its bare path.
            paths << line.section(separator, 1, 1).remove(QLatin1Char('"'));
        }
    }
    return paths;
}

// root/A/B/C with a file in C: the run reports C, B, A and the root, in that order.
struct NestedTree {
    TempDir dir;
    // Only two file paths are made, and the folders A, B, C and b2 come into being on the way.
    NestedTree() {
        dir.MakeFile("A/B/C/file.txt", "x");
        dir.MakeFile("A/b2/file.txt", "x");
    }
};

// This starts the run and fails the calling test through QVERIFY if the run does not end in time.
void Run(TfrmQuivet& window) {
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
}

} // namespace

class TreeViewTest : public QObject {
    Q_OBJECT

private slots:
    void treeModeRunPlacesRowsUnderTheirFolders();
    void columnClickShowsTheListSortedFlat();
    void switchingAbove500RowsAsksFirst_data();
    void switchingAbove500RowsAsksFirst();
    void endMessageCarriesRowsAndElapsedTime();
    void treeSelectionIsTheListSelection();
    void typedDateRunShowsFilesUnderTheirFolders();
};

void TreeViewTest::treeModeRunPlacesRowsUnderTheirFolders() {
    NestedTree tree;
    TfrmQuivet window({Q(tree.dir.Path())});
    window.show();
    Action(window, "mnuTree")->trigger();
    QVERIFY(Action(window, "mnuTree")->isChecked());
    QTreeView* view = TreeView(window);
    QVERIFY(view->isVisible());
    QVERIFY(!ListView(window)->isVisible());
    QVERIFY(view->rootIsDecorated());

    Action(window, "actStart")->trigger();
    // The tree switch is disabled while the run goes on and enabled again once it ends.
    QVERIFY(!Action(window, "mnuTree")->isEnabled());
    QVERIFY(view->isVisible()); // tree mode stays shown and fills while the run goes on
    QVERIFY(WaitForRunEnd(window));
    QVERIFY(Action(window, "mnuTree")->isEnabled());
    // The root, A and B are expanded, while C and b2 are leaves. No file rows show, since the run
    // reported only folders.
    QCOMPARE(Outline(*view),
             (QStringList{QStringLiteral("+") + Q(tree.dir.Path()), QStringLiteral("  +A"), QStringLiteral("    +B"),
                          QStringLiteral("      C"), QStringLiteral("    b2")}));

    // Exports follow the tree: a folder before what lies inside it, siblings by name.
    const QStringList expected = {Q(tree.dir.Path()), Q(tree.dir / "A"), Q(tree.dir / "A/B"), Q(tree.dir / "A/B/C"),
                                  Q(tree.dir / "A/b2")};
    Action(window, "mnuCopy")->trigger();
    // The copy command puts tab-separated text on the clipboard, in the same tree order as the
    // saved file.
    QCOMPARE(ExportedPaths(QGuiApplication::clipboard()->text(), QLatin1Char('\t')), expected);
    // With an upper-case .CSV extension, the saved file is still comma-separated and quoted, as
    // the checks below show.
    const std::string saved = tree.dir / "out/results.CSV";
    window.SaveListToFile(Q(saved));
    QFile file(Q(saved));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with the UTF-8 byte order mark, and the text is read from after its three
    // bytes.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString csv = QString::fromUtf8(bytes.mid(3));
    QVERIFY(csv.startsWith(QStringLiteral("\"結果\",")));
    QVERIFY(csv.endsWith(QStringLiteral("\r\n")));
    // No empty line appears inside the text, and exactly one CRLF ends it.
    QVERIFY(!csv.contains(QStringLiteral("\r\n\r\n")));
    QCOMPARE(ExportedPaths(csv, QLatin1Char(',')), expected);

    // Unchecked, the same rows stand flat in list order, and a run in flat mode brings the list back.
    Action(window, "mnuTree")->trigger();
    // Unchecking tree mode keeps the tree view but drops the root decoration, and its lines equal
    // the results model's row paths in order.
    QVERIFY(!view->rootIsDecorated());
    QCOMPARE(Outline(*view), RowPaths(*Results(window)));
    Run(window);
    // The run in flat mode brings back the list view and hides the tree view.
    QVERIFY(ListView(window)->isVisible());
    QVERIFY(!view->isVisible());
}

void TreeViewTest::columnClickShowsTheListSortedFlat() {
    NestedTree tree;
    TfrmQuivet window({Q(tree.dir.Path())});
    window.show();
    Run(window);
    const QStringList ascending = {Q(tree.dir.Path()), Q(tree.dir / "A"), Q(tree.dir / "A/B"), Q(tree.dir / "A/B/C"),
                                   Q(tree.dir / "A/b2")};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());

    // A click on the list's first header switches to the tree view in flat mode. It sorts both the
    // model rows and the view ascending by path.
    ClickHeader(ListView(window), 0);
    QTreeView* view = TreeView(window);
    QVERIFY(view->isVisible());
    QVERIFY(!view->rootIsDecorated());
    QCOMPARE(RowPaths(*Results(window)), ascending);
    QCOMPARE(Outline(*view), ascending);
    QVERIFY(view->header()->isSortIndicatorShown());
    QCOMPARE(view->header()->sortIndicatorSection(), 0);
    QCOMPARE(view->header()->sortIndicatorOrder(), Qt::AscendingOrder);

    // A second click, now on the tree view's header, reverses the order in the model as well as on
    // screen.
    ClickHeader(view, 0);
    QCOMPARE(RowPaths(*Results(window)), descending);
    QCOMPARE(Outline(*view), descending);
    QCOMPARE(view->header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

void TreeViewTest::switchingAbove500RowsAsksFirst_data() {
    QTest::addColumn<int>("folders");
    QTest::addColumn<bool>("asks");
    // 499 folders plus the run's own folder make 500 rows, which switch without a question, while
    // 501 rows ask first.
    QTest::newRow("500 rows") << 499 << false; // each folder is a row, and the run's own folder too
    QTest::newRow("501 rows") << 500 << true;
}

void TreeViewTest::switchingAbove500RowsAsksFirst() {
    QFETCH(int, folders);
    QFETCH(bool, asks);
    TempDir dir;
    for (int i = 0; i < folders; ++i) {
        dir.MakeFile("f" + std::to_string(i) + "/file.txt", "x");
    }
    TfrmQuivet window({Q(dir.Path())});
    Run(window);
    // This confirms the row count that the data rows rely on, folders + 1.
    QCOMPARE(Results(window)->Count(), folders + 1);
    QAction* mnuTree = Action(window, "mnuTree");

    QString question;
    // trigger() blocks inside the message box's own event loop, so the answer is queued as a zero
    // timer. The timer finds the active modal box, records its text and clicks the button. If no
    // box is open, question stays empty.
    const auto answer = [&](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [&question, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                question = box->text();
                box->button(button)->click();
            }
        });
    };
    if (asks) {
        answer(QMessageBox::Cancel);
        mnuTree->trigger();
        QCOMPARE(question, QStringLiteral("ツリー表示には数秒から数分かかる場合があります。"));
        // Cancel leaves tree mode unchecked and the tree view hidden.
        QVERIFY(!mnuTree->isChecked());
        QVERIFY(!TreeView(window)->isVisible());
        question.clear();
    }
    answer(QMessageBox::Ok);
    mnuTree->trigger();
    // The question is recorded exactly when the data row expects one.
    QCOMPARE(question.isEmpty(), !asks);
    QVERIFY(mnuTree->isChecked());
    QVERIFY(TreeView(window)->rootIsDecorated());
    QCOMPARE(TreeView(window)->model()->rowCount(), 1);
    // The tree has one top row, the run's folder, with every made folder as its child.
    QCOMPARE(TreeView(window)->model()->rowCount(TreeView(window)->model()->index(0, 0)), folders);
}

void TreeViewTest::endMessageCarriesRowsAndElapsedTime() {
    TempDir dir;
    dir.MakeFile("sub/file.txt", "x");
    TfrmQuivet window({Q(dir.Path())});
    // The clock is replaced before the run starts, so both readings of the run come from the
    // lambda.
    auto* utils = Find<TVSTUtils>(&window, "VSTUtils");
    int reads = 0;
    // The run starts at 1000 ms and every later reading is 3.250 s on.
    utils->SetClock([&reads] { return reads++ == 0 ? 1000 : 4250; });
    Action(window, "actStart")->trigger();
    auto* panel = Find<QLabel>(&window, "StatusPanel2");
    QVERIFY(panel->isVisibleTo(&window));
    QVERIFY(WaitForRunEnd(window));
    QCOMPARE(Results(window)->Count(), 2);
    // Two rows, "sub" and the root, and 4250 - 1000 = 3250 ms, written as
    // hours:minutes:seconds.milliseconds.
    QCOMPARE(window.StatusText(), QStringLiteral("終了しました。（2 個、00:00:03.250 秒）"));
    QVERIFY(!panel->isVisibleTo(&window));
}

void TreeViewTest::treeSelectionIsTheListSelection() {
    NestedTree tree;
    TfrmQuivet window({Q(tree.dir.Path())});
    QStringList opened;
    // Opening is captured into a list instead of launching anything, so the double-click can be
    // checked.
    window.SetShellOpener([&opened](const QString& path) { opened << path; });
    window.show();
    Action(window, "mnuTree")->trigger();
    Run(window);
    QTreeView* view = TreeView(window);
    // This is the first child of the single top row, the root, and the only child it has is A.
    const QModelIndex a = view->model()->index(0, 0, view->model()->index(0, 0));
    QCOMPARE(a.data().toString(), QStringLiteral("A"));
    // The window must be exposed before visualRect gives coordinates that a mouse click can hit.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    view->setCurrentIndex(a);
    // Setting the current tree row selects exactly the matching row in the list view.
    const QModelIndexList selected = ListView(window)->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), Q(tree.dir / "A"));
    const QPoint at = view->visualRect(a).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    // The double-click opens only the folder under the cursor, once.
    QCOMPARE(opened, QStringList{Q(tree.dir / "A")});
}

void TreeViewTest::typedDateRunShowsFilesUnderTheirFolders() {
    TempDir dir;
    const std::string top = dir.MakeFolder("アルバム");
    for (const char* file : {"写真/2019 旅行/IMG_0001.jpg", "写真/2019 旅行/IMG_0002.jpg", "写真/2021/夏祭り.jpg",
                             "書類/見積書.txt", "書類/report.csv", "メモ.txt"}) {
        dir.MakeFile(std::string("アルバム/") + file, "x");
    }
    TfrmQuivet window;
    window.resize(820, 560);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A run over the folder list: its rows carry their top folder's index, which keeps them together.
    window.AddFolderToList(Q(top));
    // Trigger only when the folder list is not already shown, since the run must go over the list
    // holding the top folder.
    if (!window.IsFolderListShown()) {
        Action(window, "actFolderList")->trigger();
    }
    // A typed-in date stamps every file, so the files have rows of their own.
    AnswerNextModal([](QWidget* dialog) {
        Find<QDateEdit>(dialog, "dtpDate")->setDate(QDate(2024, 4, 1));
        Find<QTimeEdit>(dialog, "dtpTime")->setTime(QTime(9, 30));
        Find<QPushButton>(dialog, "cmdOK")->click();
    });
    Action(window, "actUdt")->trigger();
    Action(window, "mnuTree")->trigger();
    // The answer is queued before Run, since the confirmation box opens during the start of the
    // run.
    AnswerNextMessageBox(QMessageBox::Yes); // the question before typed dates are written
    Run(window);
    QTreeView* view = TreeView(window);
    // Files now have rows of their own, nested under their folders. Only folders with children get
    // "+".
    QCOMPARE(Outline(*view),
             (QStringList{QStringLiteral("+") + Q(top), QStringLiteral("  メモ.txt"), QStringLiteral("  +写真"),
                          QStringLiteral("    +2019 旅行"), QStringLiteral("      IMG_0001.jpg"),
                          QStringLiteral("      IMG_0002.jpg"), QStringLiteral("    +2021"),
                          QStringLiteral("      夏祭り.jpg"), QStringLiteral("  +書類"),
                          QStringLiteral("    report.csv"), QStringLiteral("    見積書.txt")}));
    QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("フォルダ名／ファイル名"));

    const QString screenshot = qEnvironmentVariable("QUIVET_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        // The splitter gives the middle pane no space, leaving room for the tree view.
        window.findChild<QSplitter*>(QStringLiteral("Splitter1"))->setSizes({70, 0, 470});
        view->resizeColumnToContents(0);
        // This selects the second child of the top row before the picture is taken.
        view->setCurrentIndex(view->model()->index(1, 0, view->model()->index(0, 0)));
        QVERIFY(window.grab().save(screenshot));
    }
}

QTEST_MAIN(TreeViewTest)
#include "tree_view_test.moc"
