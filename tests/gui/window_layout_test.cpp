// What a person sees of the main window: one status text under a hover hint, results columns that use the
// window's width, the layout remembered between starts, the places of the computer, names for screen readers.
#include "gui_test_support.h"

#include "app/main_window.h"
#include "app/window_memory.h"
#include "temp_dir.h"
#include "widgets/shell_tree_view.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

namespace {

// Every text painted in the status bar's main part: its own message and the labels shown there (the elapsed
// time panel at the right end is apart).
QStringList PaintedStatusTexts(const TfrmQuivet& window) {
    QStringList texts;
    if (!window.statusBar()->currentMessage().isEmpty()) {
        texts << window.statusBar()->currentMessage();
    }
    for (const QLabel* label : Find(&window, "StatusLine")->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            texts << label->text();
        }
    }
    return texts;
}

// What a pointer entering (a hint) or leaving (no hint) a control tells its window.
void Hover(QWidget* control, const QString& hint) {
    QStatusTipEvent tip(hint);
    QApplication::sendEvent(control, &tip);
}

QStringList ChildTexts(const QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i) {
        texts << node->child(i)->text(0);
    }
    return texts;
}

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void statusBarShowsOneTextWhenARunStartsAndEndsUnderAHint();
    void resultsColumnsFitTheWindowAndWidenWithIt();
    void layoutIsRestoredAtTheNextStart();
    void computerListsTheDisksAPersonOpens();
    void selectedFolderIsShownBelowItsParents();
    void listsHaveNamesAndCheckedItemsShowAMark();
};

void WindowLayoutTest::statusBarShowsOneTextWhenARunStartsAndEndsUnderAHint() {
    TempDir dir;
    dir.MakeFile("a/file.txt", "x");
    TfrmQuivet window({Q(dir.Path())});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Action(window, "mnuStartTest")->trigger();
    QToolButton* start = Button(window, "ToolButton2");
    Hover(start, start->defaultAction()->statusTip());
    QCOMPARE(PaintedStatusTexts(window), QStringList{QStringLiteral("試行")});

    start->click();
    QVERIFY2(PaintedStatusTexts(window).size() == 1, qPrintable(PaintedStatusTexts(window).join(QLatin1Char('|'))));
    QVERIFY(WaitForRunEnd(window));
    QCOMPARE(PaintedStatusTexts(window), QStringList{QStringLiteral("試行")});
    QVERIFY(Find<QWidget>(&window, "ProgressPicture")->isHidden());

    Hover(start, QString());
    const QStringList texts = PaintedStatusTexts(window);
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.constFirst().startsWith(QStringLiteral("試行を終了しました。")), qPrintable(texts.constFirst()));
}

void WindowLayoutTest::resultsColumnsFitTheWindowAndWidenWithIt() {
    TfrmQuivet window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* list = Find<QTreeView>(&window, "ListView1");
    QHeaderView* header = list->header();
    // The default window shows every column whole, each date column at least as wide as a date.
    QVERIFY2(header->length() <= list->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(header->length()).arg(list->viewport()->width())));
    const int dateWidth = list->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00"));
    for (int column = 1; column < header->count(); ++column) {
        QVERIFY(header->sectionSize(column) > dateWidth);
    }
    QCOMPARE(list->textElideMode(), Qt::ElideMiddle);

    const int pathWidth = header->sectionSize(0);
    const int listHeight = list->height();
    window.resize(window.width() + 300, window.height() + 200);
    QTRY_COMPARE(header->sectionSize(0), pathWidth + 300);
    QVERIFY(list->height() >= listHeight + 150); // the results take the height the window gains
    QCOMPARE(header->length(), list->viewport()->width());
}

void WindowLayoutTest::layoutIsRestoredAtTheNextStart() {
    TempDir dir;
    QSettings settings(Q(dir / "window.ini"), QSettings::IniFormat);
    QRect geometry;
    QList<int> split;
    {
        TfrmQuivet window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(40, 50, 1010, 730);
        auto* splitter = Find<QSplitter>(&window, "Splitter1");
        splitter->setSizes({150, 400});
        Find<QTreeView>(&window, "ListView1")->header()->resizeSection(2, 222);
        QTest::qWait(10);
        geometry = window.geometry();
        split = splitter->sizes();
        SaveWindowState(window, settings);
        window.close();
    }
    TfrmQuivet window;
    RestoreWindowState(window, settings);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.geometry(), geometry);
    QCOMPARE(Find<QSplitter>(&window, "Splitter1")->sizes(), split);
    QCOMPARE(Find<QTreeView>(&window, "ListView1")->header()->sectionSize(2), 222);
}

void WindowLayoutTest::computerListsTheDisksAPersonOpens() {
    TempDir dir;
    const QString usb = Q(dir.MakeFolder("media/USB STICK"));
    const QString share = Q(dir.MakeFolder("office"));
    QString table;
    // Kernel, memory and container mounts on folders that exist, beside one disk and one share.
    for (const char* pseudo : {"proc", "sysfs", "tmpfs", "overlay", "cgroup2", "devpts", "squashfs"}) {
        const QString folder = Q(dir.MakeFolder(pseudo));
        table += QStringLiteral("%1 %2 %1 rw 0 0\n").arg(QString::fromLatin1(pseudo), folder);
    }
    table += QStringLiteral("/dev/sdb1 %1 vfat rw 0 0\n")
                 .arg(QString(usb).replace(QLatin1Char(' '), QStringLiteral("\\040")));
    table += QStringLiteral("//server/office %1 cifs rw 0 0\n").arg(share);
    table += QStringLiteral("proc /proc proc rw 0 0\nsysfs /sys sysfs rw 0 0\n/dev/sda1 /etc/hosts ext4 rw 0 0\n");

    TfrmQuivet window;
    TShellTreeView* tree = Tree(window);
    tree->SetMountTable([&table] { return table.toStdString(); });
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("コンピューター"));
    QCOMPARE(ChildTexts(tree->topLevelItem(0)), (QStringList{QStringLiteral("/"), QDir::homePath(), usb}));
    Action(window, "actNetwork")->trigger();
    QCOMPARE(ChildTexts(tree->topLevelItem(0)), QStringList{share});
}

void WindowLayoutTest::selectedFolderIsShownBelowItsParents() {
    TempDir dir;
    std::string deep = "deep";
    for (int level = 0; level < 6; ++level) {
        for (int sibling = 0; sibling < 40; ++sibling) {
            dir.MakeFolder(deep + "/s" + std::to_string(100 + sibling));
        }
        deep += "/s100"; // the first of its siblings: its parent is the row above it
    }
    TfrmQuivet window({Q(dir / deep)});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TShellTreeView* tree = Tree(window);
    QCOMPARE(tree->Path(), Q(dir / deep));
    const QRect viewport = tree->viewport()->rect();
    QTreeWidgetItem* node = tree->currentItem();
    QVERIFY(viewport.contains(tree->visualItemRect(node)));
    QVERIFY(viewport.contains(tree->visualItemRect(node->parent())));
}

void WindowLayoutTest::listsHaveNamesAndCheckedItemsShowAMark() {
    TfrmQuivet window;
    for (const char* list : {"ShellTreeView1", "FolderList1", "ListView1"}) {
        QVERIFY2(!Find<QWidget>(&window, list)->accessibleName().isEmpty(), list);
    }
    QCOMPARE(Tree(window)->headerItem()->text(0), QStringLiteral("フォルダ"));
    QVERIFY(!window.windowIcon().isNull());

    // Menus of styles that show a checked item's icon instead of its check box show the mark in the icon.
    int checkable = 0;
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (!action->isCheckable() || action->icon().isNull()) {
            continue;
        }
        ++checkable;
        const QImage off = action->icon().pixmap(16, QIcon::Normal, QIcon::Off).toImage();
        const QImage on = action->icon().pixmap(16, QIcon::Normal, QIcon::On).toImage();
        QVERIFY2(off != on, qPrintable(action->objectName()));
    }
    QVERIFY(checkable >= 5);
}

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
