// What a desktop user expects of the window: the usual keys (F1, F5, Ctrl+,, Ctrl+Q, Shift+F10), a word when no
// program opens a result, and a Network root that says what it holds.
#include "gui_test_support.h"

#include "app/main_window.h"
#include "run/results_model.h"
#include "run/shell_open.h"
#include "temp_dir.h"
#include "widgets/shell_tree_view.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <map>

using namespace quivet;
using namespace quivet::test;

namespace {

// An "xdg-open" that finds no program for anything (its status 3), first in PATH while it lives.
class NoOpener {
public:
    // Saves PATH before changing it so the destructor can put back exactly the earlier value. Only
    // `_oldPath` is set here; `_dir` is declared first, so the folder already exists when the
    // script is written into it.
    NoOpener() : _oldPath(qgetenv("PATH")) {
        const QString script = QString::fromStdString(_dir / "xdg-open");
        QFile file(script);
        // If the script cannot be opened or written, qFatal stops the whole run, so no later check
        // can reach the system's real opener by mistake.
        if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\nexit 3\n") < 0) {
            qFatal("cannot write %s", qPrintable(script));
        }
        file.close();
        // Owner-only permissions that include execute; without the execute bit the script could
        // not be run as a program.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Prepending puts this folder ahead of every other PATH entry, so a search for "xdg-open"
        // finds the script first. For example, "/usr/bin" becomes "<dir>:/usr/bin".
        qputenv("PATH", QByteArray::fromStdString(_dir.Path()) + ':' + _oldPath);
    }
    // The destructor body runs before the members are destroyed, so PATH is restored while the
    // script's folder still exists.
    ~NoOpener() { qputenv("PATH", _oldPath); }

private:
    TempDir _dir;
    QByteArray _oldPath;
};

} // namespace

class DesktopConventionsTest : public QObject {
    Q_OBJECT

private slots:
    void usualKeysAreTheWindowsShortcuts();
    void shiftF10OpensTheFocusedListsMenu();
    void noProgramForAResultIsSaid();
    void networkRootSaysWhatItHolds();
};

// Each listed action must carry exactly its expected key. Then every shortcut of every action in
// the window is checked so that no key text belongs to two actions.
void DesktopConventionsTest::usualKeysAreTheWindowsShortcuts() {
    TfrmQuivet window;
    const std::pair<const char*, QKeySequence> keys[] = {
        {"mnuContents", QKeySequence(Qt::Key_F1)},
        {"actRefreshTree", QKeySequence(Qt::Key_F5)},
        {"actSettings", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"actExit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"actContextMenu", QKeySequence(Qt::SHIFT | Qt::Key_F10)},
    };
    for (const auto& [name, key] : keys) {
        QCOMPARE(Action(window, name)->shortcut(), key);
    }
    // No key is taken twice among the window's actions.
    std::map<QString, QString> owners;
    // findChildren searches recursively, so actions held deeper than the window's direct children
    // are counted too.
    for (const QAction* action : window.findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts()) {
            const QString text = key.toString();
            // emplace returns false when the key text is already present. The message then reads
            // "key: first owner, second owner"; owners[text] finds the earlier entry because it
            // exists at that point.
            QVERIFY2(
                owners.emplace(text, action->objectName()).second,
                qPrintable(text + QStringLiteral(": ") + owners[text] + QStringLiteral(", ") + action->objectName()));
        }
    }
}

void DesktopConventionsTest::shiftF10OpensTheFocusedListsMenu() {
    TempDir dir;
    dir.MakeFile("a/x.txt", "x");
    TfrmQuivet window({Q(dir.Path())});
    window.show();
    QApplication::setActiveWindow(&window);
    // Popups and focus need a shown, active window. Running over the folder fills the results
    // list, so row 0 exists to be made current.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    auto* list = Find<QTreeView>(&window, "ListView1");
    list->setFocus();
    list->setCurrentIndex(Results(window)->index(0, 0));
    QMenu* shown = nullptr;
    // The check after trigger() relies on the menu running its own event loop. This zero-delay
    // timer fires inside that loop, records the open popup and closes it, which lets trigger()
    // return.
    QTimer::singleShot(0, [&shown] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown != nullptr) {
            shown->close();
        }
    });
    Action(window, "actContextMenu")->trigger();
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->objectName(), QStringLiteral("PopupMenu1"));
}

void DesktopConventionsTest::noProgramForAResultIsSaid() {
    TempDir dir;
    const std::string file = dir.MakeFile("data.unknown-kind", "x");
    NoOpener noOpener;
    // The opener itself reports it.
    bool failed = false;
    // QTRY_VERIFY_WITH_TIMEOUT keeps processing events for up to 5000 ms, so a callback delivered
    // later through the event loop is still seen.
    OpenInDesktop(Q(file), [&failed] { failed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(failed, 5000);

    // The window says so, naming the item.
    TfrmQuivet window({Q(dir.Path())});
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    const int row = RowOf(*Results(window), Q(dir.Path())); // the folder: opened in the file manager
    QVERIFY(row >= 0);
    Find<QTreeView>(&window, "ListView1")->setCurrentIndex(Results(window)->index(row, 0));
    QString said;
    QTimer poll;
    // The box may block inside trigger(). Polling every 10 ms from a timer finds it while it is
    // modal, keeps its text, and accepts it so its loop ends.
    QObject::connect(&poll, &QTimer::timeout, [&said] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->accept();
        }
    });
    poll.start(10);
    Action(window, "mnuDOpen")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty(), 5000);
    // The path is expected in native form, for example "C:\tmp\x" rather than "C:/tmp/x" on
    // Windows.
    QVERIFY2(said.contains(QDir::toNativeSeparators(Q(dir.Path()))), qPrintable(said));
}

void DesktopConventionsTest::networkRootSaysWhatItHolds() {
    TfrmQuivet window;
    TShellTreeView* tree = Tree(window);
    // The mount table is replaced with one listing only a local ext4 root. The Network root then
    // has nothing to list, but it must still carry a tooltip and one placeholder child that cannot
    // be selected.
    tree->SetMountTable([] { return std::string("/dev/sda1 / ext4 rw 0 0\n"); });
    tree->SetRoot(TreeRoot::Network);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    QVERIFY(!top->toolTip(0).isEmpty());
    QCOMPARE(top->childCount(), 1);
    QCOMPARE(top->child(0)->text(0), QStringLiteral("（マウントされたネットワーク共有はありません）"));
    QVERIFY(!(top->child(0)->flags() & Qt::ItemIsSelectable));
}

QTEST_MAIN(DesktopConventionsTest)
#include "desktop_conventions_test.moc"
