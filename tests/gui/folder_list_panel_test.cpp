// The folder-list panel: moving entries, checking all, adding folders, list files, start availability.
#include "gui_test_support.h"

#include "app/folder_list_panel.h"
#include "app/main_window.h"
#include "settings/list_text.h"
#include "settings/option_file.h"
#include "temp_dir.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

namespace {

// Entries named A, B, C, ... with the given ones selected.
void Fill(TFolderListPanel& panel, const QString& names, const QString& selected) {
    // Each character of `names` becomes one checked entry, replacing all earlier entries through
    // SetItems. An entry is then selected when its caption appears in `selected`: names "ABCD"
    // with selected "BD" selects B and D.
    std::vector<ListItem> items;
    for (const QChar name : names) {
        items.push_back({QString(name).toStdString(), true});
    }
    panel.SetItems(items);
    for (int i = 0; i < panel.topLevelItemCount(); ++i) {
        panel.topLevelItem(i)->setSelected(selected.contains(panel.topLevelItem(i)->text(0)));
    }
}

// One-letter captions joined in list order, for example "BDAC", so an order compares directly with
// a data row.
QString Order(const TFolderListPanel& panel) {
    QString order;
    for (int i = 0; i < panel.topLevelItemCount(); ++i) {
        order += panel.topLevelItem(i)->text(0);
    }
    return order;
}

// Only the selected captions, in list order; "" when nothing is selected.
QString Selected(const TFolderListPanel& panel) {
    QString selected;
    for (int i = 0; i < panel.topLevelItemCount(); ++i) {
        if (panel.topLevelItem(i)->isSelected()) {
            selected += panel.topLevelItem(i)->text(0);
        }
    }
    return selected;
}

// One digit per entry taken from Items(): '1' for checked and '0' for unchecked, so "101" means
// the middle entry is unchecked.
QString Checked(const TFolderListPanel& panel) {
    QString checked;
    for (const ListItem& item : panel.Items()) {
        checked += item.checked ? QLatin1Char('1') : QLatin1Char('0');
    }
    return checked;
}

} // namespace

class FolderListPanelTest : public QObject {
    Q_OBJECT

private slots:
    void moveCommandsKeepTheSelectionTogether_data();
    void moveCommandsKeepTheSelectionTogether();
    void draggingOntoAnEntryMovesTheSelection();
    void dragNearAnEdgeScrollsOneLine();
    void checkAllChecksThenUnchecks();
    void deleteRemovesTheSelectedEntries();
    void addFolderToListTakesFoldersOnce();
    void savedListLoadsBackTheSame();
    void optionFileRootDecidesWhetherThePanelShows_data();
    void optionFileRootDecidesWhetherThePanelShows();
    void startNeedsACheckedEntryWhileThePanelIsShown();
};

// Each row gives the selection before, the action, the order after and the selection after. Moving
// up gathers the selected entries just above the entry above the first selected one: ABCD with BD
// becomes BDAC. Moving down puts them just below the entry below the last selected: AC becomes
// BDAC. When no such entry exists, nothing moves.
void FolderListPanelTest::moveCommandsKeepTheSelectionTogether_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("up, selection on both sides of the target") << "BD"
                                                               << "actMoveUp"
                                                               << "BDAC"
                                                               << "BD";
    QTest::newRow("down, selection on both sides of the target") << "AC"
                                                                 << "actMoveDown"
                                                                 << "BDAC"
                                                                 << "AC";
    QTest::newRow("up, one entry") << "C"
                                   << "actMoveUp"
                                   << "ACBD"
                                   << "C";
    QTest::newRow("down, a block") << "BC"
                                   << "actMoveDown"
                                   << "ADBC"
                                   << "BC";
    QTest::newRow("up from the top does nothing") << "AC"
                                                  << "actMoveUp"
                                                  << "ABCD"
                                                  << "AC";
    QTest::newRow("down from the bottom does nothing") << "BD"
                                                       << "actMoveDown"
                                                       << "ABCD"
                                                       << "BD";
    QTest::newRow("nothing selected") << ""
                                      << "actMoveDown"
                                      << "ABCD"
                                      << "";
}

// C is unchecked before the move so the last check can follow it. The action's name comes from the
// data as a QString and is converted to Latin-1 for Action's `const char*`.
void FolderListPanelTest::moveCommandsKeepTheSelectionTogether() {
    QFETCH(QString, selected);
    QFETCH(QString, command);
    QFETCH(QString, order);
    QFETCH(QString, selectedAfter);
    TfrmQuivet window;
    TFolderListPanel& panel = *Panel(window);
    Fill(panel, QStringLiteral("ABCD"), selected);
    panel.topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    Action(window, command.toLatin1().constData())->trigger();
    QCOMPARE(Order(panel), order);
    QCOMPARE(Selected(panel), selectedAfter);
    // Check marks travel with their entries.
    QCOMPARE(panel.Items()[static_cast<std::size_t>(order.indexOf(QLatin1Char('C')))].checked, false);
}

// The window is shown and exposed so that visualItemRect gives D's real position. A and B,
// selected and dropped onto D, land right after it: ABCD becomes CDAB, and they stay selected.
void FolderListPanelTest::draggingOntoAnEntryMovesTheSelection() {
    TfrmQuivet window;
    window.show();
    TFolderListPanel& panel = *Panel(window);
    Fill(panel, QStringLiteral("ABCD"), QStringLiteral("AB"));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMimeData data;
    // The drag carries the panel's own format with an empty payload, so the move can only come
    // from the panel's current selection.
    data.setData(QString::fromLatin1(TFolderListPanel::kDragFormat), QByteArray());
    const QPoint onD = panel.visualItemRect(panel.topLevelItem(3)).center();
    // The application hands a drop only to the widget that accepted the drag's entry.
    QDragEnterEvent enter(onD, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(onD, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.viewport(), &drop);
    QCOMPARE(Order(panel), QStringLiteral("CDAB"));
    QCOMPARE(Selected(panel), QStringLiteral("AB"));
}

// An empty panel reports 0 at any height. With many entries in a small panel, a point up to 10
// pixels below the first row's top scrolls up (-1). A point within 10 pixels of the viewport's
// bottom scrolls down (1). At top + 11 and bottom - 11 nothing scrolls.
void FolderListPanelTest::dragNearAnEdgeScrollsOneLine() {
    TfrmQuivet window;
    TFolderListPanel& panel = *Panel(window);
    QCOMPARE(panel.EdgeScrollDirection(0), 0); // an empty panel never scrolls
    Fill(panel, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), {});
    panel.resize(300, 120);
    const int top = panel.visualItemRect(panel.topLevelItem(0)).top();
    const int bottom = panel.viewport()->height();
    const std::pair<int, int> cases[] = {{top, -1},        {top + 10, -1},   {top + 11, 0},
                                         {bottom - 11, 0}, {bottom - 10, 1}, {bottom, 1}};
    for (const auto& [y, direction] : cases) {
        QCOMPARE(panel.EdgeScrollDirection(y), direction);
    }
}

// A mixed list (B unchecked) becomes all checked first. From all checked, the same action unchecks
// every entry, and a third trigger checks them all again.
void FolderListPanelTest::checkAllChecksThenUnchecks() {
    TfrmQuivet window;
    TFolderListPanel& panel = *Panel(window);
    Fill(panel, QStringLiteral("ABC"), {});
    panel.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    Action(window, "actCheckAll")->trigger();
    QCOMPARE(Checked(panel), QStringLiteral("111"));
    Action(window, "actCheckAll")->trigger();
    QCOMPARE(Checked(panel), QStringLiteral("000"));
    Action(window, "actCheckAll")->trigger();
    QCOMPARE(Checked(panel), QStringLiteral("111"));
}

// After A and C are deleted, select-all selects only B and D, so the deleted entries are gone from
// the widget itself and not merely unselected.
void FolderListPanelTest::deleteRemovesTheSelectedEntries() {
    TfrmQuivet window;
    TFolderListPanel& panel = *Panel(window);
    Fill(panel, QStringLiteral("ABCD"), QStringLiteral("AC"));
    Action(window, "actDeleteItems")->trigger();
    QCOMPARE(Order(panel), QStringLiteral("BD"));
    Action(window, "actSelectAll")->trigger();
    QCOMPARE(Selected(panel), QStringLiteral("BD"));
}

// A path given with "\b" adds an unchecked entry, and a file adds its folder ("Other"). A missing
// path adds nothing. A folder already listed is not added again; it becomes the only selected
// entry.
void FolderListPanelTest::addFolderToListTakesFoldersOnce() {
    TempDir dir;
    const std::string folder = dir.MakeFolder("Photos");
    const std::string other = dir.MakeFolder("Other");
    const std::string file = dir.MakeFile("Other/file.txt", "x");
    TfrmQuivet window;
    TFolderListPanel& panel = *Panel(window);
    window.AddFolderToList(Q(folder));
    window.AddFolderToList(QStringLiteral("\b") + Q(file)); // a file stands for its folder, here unchecked
    window.AddFolderToList(Q(dir / "missing"));
    window.AddFolderToList(Q(folder)); // already listed: selected again, not added
    QCOMPARE(panel.Items(), (std::vector<ListItem>{{folder, true}, {other, false}}));
    QCOMPARE(Selected(panel), Q(folder));
}

// The list is saved and then loaded into a second window, each file dialog answered in advance.
// The non-alphabetical order zeta, alpha, mid and each check mark must come back unchanged.
// FListFile must name the saved file, and the loaded window's options must be valid.
void FolderListPanelTest::savedListLoadsBackTheSame() {
    TempDir dir;
    const std::vector<ListItem> items = {
        {dir.MakeFolder("zeta"), true}, {dir.MakeFolder("alpha"), false}, {dir.MakeFolder("mid"), true}};
    TfrmQuivet window;
    Panel(window)->SetItems(items);
    // The answer is queued before trigger() because the file dialog runs modally inside it.
    AnswerNextFileDialog(Q(dir / "list.fl"));
    Action(window, "actSaveList")->trigger();
    QCOMPARE(window.FListFile, Q(dir / "list.fl"));

    TfrmQuivet other;
    AnswerNextFileDialog(Q(dir / "list.fl"));
    Action(other, "actOpenList")->trigger();
    QCOMPARE(Panel(other)->Items(), items);
    QVERIFY(other.IsFolderListShown());
    QVERIFY(other.CollectOptions().IsValid);
}

void FolderListPanelTest::optionFileRootDecidesWhetherThePanelShows_data() {
    QTest::addColumn<bool>("folderListRoot");
    QTest::newRow("computer root keeps the tree") << false;
    QTest::newRow("folder-list root shows the panel") << true;
}

// The option file's root alone decides the panel: a computer root leaves it hidden, a folder-list
// root shows it. In both cases the entry is loaded, the stored Zip/Lzh setting is checked in the
// menu, and the options are valid.
void FolderListPanelTest::optionFileRootDecidesWhetherThePanelShows() {
    QFETCH(bool, folderListRoot);
    TempDir dir;
    const std::string folder = dir.MakeFolder("listed");
    TQuivetOption options;
    options.IsMyComputer = !folderListRoot;
    options.IsFolderList = folderListRoot;
    options.FolderListItems = folder + "\r\n";
    options.StampZipLzh = true;
    WriteOptionFile(dir / "options.fl", options);

    TfrmQuivet window;
    AnswerNextFileDialog(Q(dir / "options.fl"));
    Action(window, "actOpenList")->trigger();
    QCOMPARE(Panel(window)->Items(), (std::vector<ListItem>{{folder, true}}));
    QCOMPARE(window.IsFolderListShown(), folderListRoot);
    QVERIFY(Action(window, "mnuZipLzh")->isChecked());
    QVERIFY(window.CollectOptions().IsValid);
    // The suppression lasts for one showing only.
    Action(window, "actFolderList")->trigger();
    QVERIFY(window.IsFolderListShown());
}

// The only entry is added unchecked and the panel is shown, so Start is disabled. Checking the
// entry enables Start and Test, and unchecking it disables Test again.
void FolderListPanelTest::startNeedsACheckedEntryWhileThePanelIsShown() {
    TempDir dir;
    const std::string folder = dir.MakeFolder("one");
    TfrmQuivet window;
    window.AddFolderToList(QStringLiteral("\b") + Q(folder));
    Action(window, "actFolderList")->trigger();
    QVERIFY(!Action(window, "actStart")->isEnabled());
    QCOMPARE(window.StatusText(), Q(folder)); // the selected entry
    Panel(window)->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QVERIFY(Action(window, "actStart")->isEnabled());
    QVERIFY(Action(window, "actTest")->isEnabled());
    Panel(window)->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    QVERIFY(!Action(window, "actTest")->isEnabled());
}

QTEST_MAIN(FolderListPanelTest)
#include "folder_list_panel_test.moc"
