// The folder tree follows the file system: F5 lists every folder again, and the folders of open nodes are
// watched; the selected folder stays selected, or its nearest folder still there takes its place.
#include "gui_test_support.h"

#include "app/main_window.h"
#include "temp_dir.h"
#include "widgets/shell_tree_view.h"

#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

namespace {

QStringList ChildNames(const QTreeWidgetItem* node) {
    QStringList names;
    for (int i = 0; i < node->childCount(); ++i) {
        names << node->child(i)->text(0);
    }
    return names;
}

} // namespace

class FolderTreeRefreshTest : public QObject {
    Q_OBJECT

private slots:
    void f5ShowsAFolderMadeAfterStartAndKeepsTheSelection();
    void openFoldersAreWatched();
};

void FolderTreeRefreshTest::f5ShowsAFolderMadeAfterStartAndKeepsTheSelection() {
    TempDir dir;
    dir.MakeFile("a/x.txt", "x");
    TfrmQuivet window({Q(dir.Path())});
    TShellTreeView* tree = Tree(window);
    QCOMPARE(tree->Path(), QDir::toNativeSeparators(Q(dir.Path())));
    QTreeWidgetItem* node = tree->currentItem();
    node->setExpanded(true);
    QCOMPARE(ChildNames(node), QStringList{QStringLiteral("a")});

    QVERIFY(QDir().mkdir(Q(dir / "new")));
    QAction* refresh = Action(window, "actRefreshTree");
    QCOMPARE(refresh->shortcut(), QKeySequence(Qt::Key_F5));
    refresh->trigger();
    QCOMPARE(ChildNames(tree->currentItem()), (QStringList{QStringLiteral("a"), QStringLiteral("new")}));
    QCOMPARE(tree->Path(), QDir::toNativeSeparators(Q(dir.Path()))); // the selection stays

    // A selected folder that is removed gives the selection to its parent.
    QVERIFY(tree->SelectPath(Q(dir / "new")));
    QVERIFY(QDir().rmdir(Q(dir / "new")));
    refresh->trigger();
    QCOMPARE(tree->Path(), QDir::toNativeSeparators(Q(dir.Path())));
    QCOMPARE(ChildNames(tree->currentItem()), QStringList{QStringLiteral("a")});
}

void FolderTreeRefreshTest::openFoldersAreWatched() {
    TempDir dir;
    dir.MakeFolder("a");
    TfrmQuivet window({Q(dir.Path())});
    TShellTreeView* tree = Tree(window);
    QTreeWidgetItem* node = tree->currentItem();
    node->setExpanded(true);
    QVERIFY(QDir().mkdir(Q(dir / "made later")));
    // No F5: the change notification of the open folder brings it in.
    QTRY_COMPARE_WITH_TIMEOUT(ChildNames(tree->currentItem()),
                              (QStringList{QStringLiteral("a"), QStringLiteral("made later")}), 5000);
    QCOMPARE(tree->Path(), QDir::toNativeSeparators(Q(dir.Path())));
}

QTEST_MAIN(FolderTreeRefreshTest)
#include "folder_tree_refresh_test.moc"
