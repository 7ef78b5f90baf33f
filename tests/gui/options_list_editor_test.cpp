// The folder and pattern list editors of the options dialog: button states, editing, the shared pop-up menu,
// its keys, and the example patterns.
#include "engine/path_exclusion.h"
#include "engine/quivet_option.h"
#include "gui_test_support.h"
#include "options/example_patterns.h"
#include "options/frm_option.h"
#include "options/list_button_states.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace quivet;
using quivet::test::Find;

namespace {

// The object names of one editor's controls.
struct EditorNames {
    // Object names of one editor's list, edit box, browse button, and its Replace, Add and Delete
    // buttons.
    QString list, edit, browse, replace, add, remove;
};

// Any name other than "folder" gives the pattern editor's controls.
EditorNames NamesOf(const QString& editor) {
    if (editor == QLatin1String("folder")) {
        return {QStringLiteral("lvwFolderList"),    QStringLiteral("txtFolder"),    QStringLiteral("cmdFolder"),
                QStringLiteral("cmdFolderReplace"), QStringLiteral("cmdFolderAdd"), QStringLiteral("cmdFolderDelete")};
    }
    return {QStringLiteral("lvwExcludePath"), QStringLiteral("txtPath"),    QStringLiteral("cmdPath"),
            QStringLiteral("cmdPathReplace"), QStringLiteral("cmdPathAdd"), QStringLiteral("cmdPathDelete")};
}

// Turns test entries into the record's list text: each entry ends in CR LF, and a "-" prefix
// becomes a leading \b. For example, {"/a", "-/b"} gives "/a\r\n\b/b\r\n".
std::string ListText(const QStringList& entries) {
    std::string text;
    for (const QString& entry : entries) {
        // A leading "-" marks an unchecked entry in these tests. Appended piece by piece: GCC 12 warns falsely
        // (-Wrestrict) on "\b" + std::string in optimised builds.
        const bool unchecked = entry.startsWith(u'-');
        if (unchecked) {
            text += '\b';
        }
        text += (unchecked ? entry.mid(1) : entry).toStdString();
        text += "\r\n";
    }
    return text;
}

// Fills the dialog with `entries` in the named editor, which is switched on unless `active` is false.
void Fill(TfrmOPTION& dialog, const QString& editor, const QStringList& entries, bool active = true) {
    TQuivetOption option;
    if (editor == QLatin1String("folder")) {
        // The defaults have IsMyComputer on. It is cleared only when the folder list takes over,
        // so a switched-off folder editor still leaves a root chosen.
        option.IsMyComputer = !active;
        option.IsFolderList = active;
        option.FolderListItems = ListText(entries);
    } else {
        // The pattern editor depends only on IgnoreExcludePath, and the roots keep their defaults.
        option.IgnoreExcludePath = active;
        option.ExcludePathItems = ListText(entries);
    }
    dialog.SetQuivetOption(option);
}

void Select(QTreeWidget* list, const QList<int>& rows) {
    // Clearing first makes the listed rows the whole selection. Each listed row must exist in the
    // list.
    list->clearSelection();
    for (const int row : rows) {
        list->topLevelItem(row)->setSelected(true);
    }
}

QStringList Captions(const QTreeWidget* list) {
    QStringList captions;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        // This is the inverse of ListText's notation: only a fully checked entry loses the "-"
        // prefix.
        captions.append((item->checkState(0) == Qt::Checked ? QString() : QStringLiteral("-")) + item->text(0));
    }
    return captions;
}

QList<int> SelectedRows(const QTreeWidget* list) {
    // Rows come back in ascending order, whatever order they were selected in.
    QList<int> rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->isSelected()) {
            rows.append(row);
        }
    }
    return rows;
}

// Opens the shared pop-up menu on `list` as a right click would.
QMenu* OpenPopupOn(TfrmOPTION& dialog, QTreeWidget* list) {
    // Emitting the signal skips the mouse event and goes straight to the dialog's handler. The
    // menu is then found as the dialog's child named PopupMenu2, which both lists share.
    emit list->customContextMenuRequested(QPoint(2, 2));
    return Find<QMenu>(&dialog, QStringLiteral("PopupMenu2"));
}

void RunPopupItem(TfrmOPTION& dialog, QTreeWidget* list, const char* item) {
    QMenu* menu = OpenPopupOn(dialog, list);
    // Triggering the action runs its command on the list the menu was opened on.
    Find<QAction>(menu, QString::fromLatin1(item))->trigger();
    menu->hide();
}

void ShowActive(QWidget& window) {
    // Key events and focus checks need a shown, active window. A failing QVERIFY here returns from
    // this helper only, so the calling test goes on.
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

// Each slot is a test function, and those with a _data partner run once per row of that table.
class OptionsListEditorTest : public QObject {
    Q_OBJECT
private slots:
    void buttonStates_data();
    void buttonStates();
    void replaceKeepsTheCheckMarkAndMayChangeAPatternsCase();
    void addSelectsOnlyTheNewCheckedEntry();
    void deleteRemovesEverySelectedEntry();
    void selectingAnEntryShowsItsCaption();
    void moves_data();
    void moves();
    void popupOffersWhatApplies_data();
    void popupOffersWhatApplies();
    void checkAllTogglesWhenAllAreChecked();
    void keysActOnTheListOfThePageShown();
    void examplePatternGoesIntoTheEditBox();
    void examplePatternsMatchWhatTheirCaptionsSay();
    void invalidPatternIsRefusedWhereTyped();
    void enterInTheFieldAddsTheEntry();
};

// Each row holds one case: the editor, whether it is switched on, the selected rows, the edit box
// text, and the expected enabled state of Replace, Add and Delete.
void OptionsListEditorTest::buttonStates_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("remove");

    // Entries in both editors: "/Data/Old", "/data/new", "-/tmp".
    for (const char* editor : {"folder", "pattern"}) {
        // Prefixes the row name with the editor and fills the editor column. Returning QTestData&
        // lets each call chain the remaining columns.
        const auto row = [editor](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", editor, name) << QString::fromLatin1(editor);
        };
        // When the editor is switched off, every button is disabled, even with a row selected and
        // new text typed.
        row("editor switched off") << false << QList<int>{0} << QStringLiteral("/new") << false << false << false;
        row("empty text, nothing selected") << true << QList<int>{} << QString() << false << false << false;
        // Delete needs only a selection, while Replace and Add need text that is not already an
        // entry.
        row("empty text, an entry selected") << true << QList<int>{1} << QString() << false << false << true;
        row("text of an entry, nothing selected")
            << true << QList<int>{} << QStringLiteral("/data/new") << false << false << false;
        row("text of an entry, that entry selected")
            << true << QList<int>{1} << QStringLiteral("/data/new") << false << false << true;
        // An unchecked entry still counts as present, so its text cannot be added again.
        row("text of an unchecked entry") << true << QList<int>{} << QStringLiteral("/tmp") << false << false << false;
        row("new text, nothing selected") << true << QList<int>{} << QStringLiteral("/x") << false << true << false;
        // Replace needs exactly one selected row and new text. With two rows selected, only Add
        // and Delete stay on.
        row("new text, one entry selected") << true << QList<int>{2} << QStringLiteral("/x") << true << true << true;
        row("new text, two entries selected")
            << true << QList<int>{0, 2} << QStringLiteral("/x") << false << true << true;
    }
    // Other letter case: a pattern is the same entry and may be rewritten; a folder is a path, the same entry
    // only where the platform's paths ignore letter case.
    const bool pathsIgnoreCase = EntryCaseSensitivity(ListEditorKind::Folder) == Qt::CaseInsensitive;
    // Where paths keep letter case, /data/old is a new folder beside /Data/Old, so it can be added
    // or replace the selected row. Where paths ignore case it is the same entry, and neither
    // applies.
    QTest::newRow("folder: other case, nothing selected")
        << QStringLiteral("folder") << true << QList<int>{} << QStringLiteral("/data/old") << false << !pathsIgnoreCase
        << false;
    QTest::newRow("folder: other case, one entry selected")
        << QStringLiteral("folder") << true << QList<int>{2} << QStringLiteral("/data/old") << !pathsIgnoreCase
        << !pathsIgnoreCase << true;
    // For a pattern, text that differs from an entry only in letter case enables Replace even with
    // nothing selected, or with two rows selected, so that entry can be rewritten. Add stays off.
    QTest::newRow("pattern: other case, nothing selected")
        << QStringLiteral("pattern") << true << QList<int>{} << QStringLiteral("/data/old") << true << false << false;
    QTest::newRow("pattern: other case, two entries selected") << QStringLiteral("pattern") << true << QList<int>{1, 2}
                                                               << QStringLiteral("/DATA/NEW") << true << false << true;
}

// The text is set after selecting because selecting a row puts its caption into the edit box,
// which would overwrite earlier text.
void OptionsListEditorTest::buttonStates() {
    QFETCH(QString, editor);
    QFETCH(bool, active);
    QFETCH(QList<int>, selected);
    QFETCH(QString, text);
    TfrmOPTION dialog;
    const EditorNames names = NamesOf(editor);
    Fill(dialog, editor, {QStringLiteral("/Data/Old"), QStringLiteral("/data/new"), QStringLiteral("-/tmp")}, active);
    Select(Find<QTreeWidget>(&dialog, names.list), selected);
    Find<QLineEdit>(&dialog, names.edit)->setText(text);

    // QTEST compares the value against the named column of the current row.
    QTEST(Find(&dialog, names.replace)->isEnabled(), "replace");
    QTEST(Find(&dialog, names.add)->isEnabled(), "add");
    QTEST(Find(&dialog, names.remove)->isEnabled(), "remove");
}

// Replacing an unchecked folder keeps it unchecked. For patterns, a case-only change is accepted,
// after which the text equals the entry and Replace turns off.
void OptionsListEditorTest::replaceKeepsTheCheckMarkAndMayChangeAPatternsCase() {
    TfrmOPTION dialog;
    Fill(dialog, QStringLiteral("folder"), {QStringLiteral("/a"), QStringLiteral("-/b")});
    auto* folders = Find<QTreeWidget>(&dialog, QStringLiteral("lvwFolderList"));
    Select(folders, {1});
    Find<QLineEdit>(&dialog, QStringLiteral("txtFolder"))->setText(QStringLiteral("/c"));
    Find<QPushButton>(&dialog, QStringLiteral("cmdFolderReplace"))->click();
    QCOMPARE(Captions(folders), QStringList({QStringLiteral("/a"), QStringLiteral("-/c")}));

    Fill(dialog, QStringLiteral("pattern"), {QStringLiteral(R"(\.bak$)"), QStringLiteral(R"(-\.tmp$)")});
    auto* patterns = Find<QTreeWidget>(&dialog, QStringLiteral("lvwExcludePath"));
    Select(patterns, {1});
    Find<QLineEdit>(&dialog, QStringLiteral("txtPath"))->setText(QStringLiteral(R"(\.TMP$)"));
    Find<QPushButton>(&dialog, QStringLiteral("cmdPathReplace"))->click();
    QCOMPARE(Captions(patterns), QStringList({QStringLiteral(R"(\.bak$)"), QStringLiteral(R"(-\.TMP$)")}));
    QVERIFY(!Find(&dialog, QStringLiteral("cmdPathReplace"))->isEnabled());
}

// The new entry goes to the end, checked and with an icon, and becomes the only selected row. Its
// text stays in the box, which leaves Add disabled because the text is now an entry.
void OptionsListEditorTest::addSelectsOnlyTheNewCheckedEntry() {
    TfrmOPTION dialog;
    Fill(dialog, QStringLiteral("folder"), {QStringLiteral("/a"), QStringLiteral("-/b"), QStringLiteral("/c")});
    auto* folders = Find<QTreeWidget>(&dialog, QStringLiteral("lvwFolderList"));
    Select(folders, {0, 2});
    auto* edit = Find<QLineEdit>(&dialog, QStringLiteral("txtFolder"));
    edit->setText(QStringLiteral("/d"));
    Find<QPushButton>(&dialog, QStringLiteral("cmdFolderAdd"))->click();

    QCOMPARE(Captions(folders),
             QStringList({QStringLiteral("/a"), QStringLiteral("-/b"), QStringLiteral("/c"), QStringLiteral("/d")}));
    QCOMPARE(SelectedRows(folders), QList<int>{3});
    QVERIFY(!folders->topLevelItem(3)->icon(0).isNull());
    QCOMPARE(edit->text(), QStringLiteral("/d"));
    QVERIFY(!Find(&dialog, QStringLiteral("cmdFolderAdd"))->isEnabled());
    // In the record the new entry comes last and has no \b, so it is checked.
    QCOMPARE(dialog.GetQuivetOption().FolderListItems, std::string("/a\r\n\b/b\r\n/c\r\n/d\r\n"));
}

void OptionsListEditorTest::deleteRemovesEverySelectedEntry() {
    TfrmOPTION dialog;
    Fill(dialog, QStringLiteral("pattern"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    auto* patterns = Find<QTreeWidget>(&dialog, QStringLiteral("lvwExcludePath"));
    Select(patterns, {0, 2});
    // Both selected rows go. With no selection left, the box is emptied and Delete turns off.
    Find<QPushButton>(&dialog, QStringLiteral("cmdPathDelete"))->click();
    QCOMPARE(Captions(patterns), QStringList{QStringLiteral("b")});
    QVERIFY(Find<QLineEdit>(&dialog, QStringLiteral("txtPath"))->text().isEmpty());
    QVERIFY(!Find(&dialog, QStringLiteral("cmdPathDelete"))->isEnabled());
}

void OptionsListEditorTest::selectingAnEntryShowsItsCaption() {
    TfrmOPTION dialog;
    Fill(dialog, QStringLiteral("folder"), {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")});
    auto* folders = Find<QTreeWidget>(&dialog, QStringLiteral("lvwFolderList"));
    auto* edit = Find<QLineEdit>(&dialog, QStringLiteral("txtFolder"));
    // Row 2 is selected before row 1, yet the box shows /b, the caption of row 1. Clearing the
    // selection then empties the box.
    Select(folders, {2, 1});
    QCOMPARE(edit->text(), QStringLiteral("/b"));
    folders->clearSelection();
    QVERIFY(edit->text().isEmpty());
}

void OptionsListEditorTest::moves_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("expectedSelection");

    // Entries A -B C D E; "-" marks the unchecked one, whose mark must travel with it.
    const auto order = [](const char* letters) {
        QStringList entries;
        for (const char* c = letters; *c; ++c) {
            entries.append(*c == 'B' ? QStringLiteral("-B") : QString(QChar::fromLatin1(*c)));
        }
        return entries;
    };
    // A move gathers the selected rows into one block, kept in their order. Moving up, the block
    // starts one row above the first selected row; moving down, it ends one row below the last.
    // For example, moving rows 1 and 3 of A -B C D E up gives B D A C E with rows 0 and 1
    // selected. If the first selected row is already at the top, or the last at the bottom,
    // nothing moves.
    QTest::newRow("two apart, up") << QList<int>{1, 3} << QStringLiteral("popupUp") << order("BDACE")
                                   << QList<int>{0, 1};
    QTest::newRow("two apart, down") << QList<int>{1, 3} << QStringLiteral("popupDown") << order("ACEBD")
                                     << QList<int>{3, 4};
    QTest::newRow("one, up") << QList<int>{2} << QStringLiteral("popupUp") << order("ACBDE") << QList<int>{1};
    QTest::newRow("one, down") << QList<int>{2} << QStringLiteral("popupDown") << order("ABDCE") << QList<int>{3};
    QTest::newRow("adjacent pair, up") << QList<int>{1, 2} << QStringLiteral("popupUp") << order("BCADE")
                                       << QList<int>{0, 1};
    QTest::newRow("first selected, up") << QList<int>{0, 3} << QStringLiteral("popupUp") << order("ABCDE")
                                        << QList<int>{0, 3};
    QTest::newRow("last selected, down") << QList<int>{1, 4} << QStringLiteral("popupDown") << order("ABCDE")
                                         << QList<int>{1, 4};
    QTest::newRow("nothing selected, down")
        << QList<int>{} << QStringLiteral("popupDown") << order("ABCDE") << QList<int>{};
}

void OptionsListEditorTest::moves() {
    QFETCH(QList<int>, selected);
    QFETCH(QString, command);
    TfrmOPTION dialog;
    Fill(dialog, QStringLiteral("folder"),
         {QStringLiteral("A"), QStringLiteral("-B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")});
    auto* folders = Find<QTreeWidget>(&dialog, QStringLiteral("lvwFolderList"));
    Select(folders, selected);
    const QStringList before = Captions(folders);
    // qPrintable's buffer lasts to the end of this statement, long enough for RunPopupItem to copy
    // the name into a QString.
    RunPopupItem(dialog, folders, qPrintable(command));

    QTEST(Captions(folders), "expected");
    QTEST(SelectedRows(folders), "expectedSelection");
    // This applies only when something moved: the current item follows the first selected row, and
    // every row still shows an icon.
    if (Captions(folders) != before) {
        // QTEST read this column by name, so QFETCH is needed to use it as a local.
        QFETCH(QList<int>, expectedSelection);
        QCOMPARE(folders->currentItem(), folders->topLevelItem(expectedSelection.front()));
        for (int row = 0; row < folders->topLevelItemCount(); ++row) {
            QVERIFY(!folders->topLevelItem(row)->icon(0).isNull());
        }
    }
}

void OptionsListEditorTest::popupOffersWhatApplies_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<QList<int>>("selected");
    // Check all, select all, delete, up, down.
    QTest::addColumn<QList<bool>>("enabled");
    // Select all stays on even for an empty list. Check all needs entries and delete needs a
    // selection. Up needs the first selected row below the top, and down needs the last selected
    // row above the bottom.
    QTest::newRow("empty list") << 0 << QList<int>{} << QList<bool>{false, true, false, false, false};
    QTest::newRow("nothing selected") << 3 << QList<int>{} << QList<bool>{true, true, false, false, false};
    QTest::newRow("first selected") << 3 << QList<int>{0} << QList<bool>{true, true, true, false, true};
    QTest::newRow("last selected") << 3 << QList<int>{2} << QList<bool>{true, true, true, true, false};
    QTest::newRow("middle selected") << 3 << QList<int>{1} << QList<bool>{true, true, true, true, true};
    QTest::newRow("all selected") << 3 << QList<int>{0, 1, 2} << QList<bool>{true, true, true, false, false};
}

void OptionsListEditorTest::popupOffersWhatApplies() {
    QFETCH(int, entries);
    QFETCH(QList<int>, selected);
    TfrmOPTION dialog;
    QStringList captions;
    for (int i = 0; i < entries; ++i) {
        // Entries are named p0, p1 and so on, all checked.
        captions.append(QStringLiteral("p%1").arg(i));
    }
    Fill(dialog, QStringLiteral("pattern"), captions);
    auto* patterns = Find<QTreeWidget>(&dialog, QStringLiteral("lvwExcludePath"));
    Select(patterns, selected);
    QMenu* menu = OpenPopupOn(dialog, patterns);
    QList<bool> enabled;
    for (const char* item : {"popupCheck", "popupSelect", "popupDel", "popupUp", "popupDown"}) {
        enabled.append(Find<QAction>(menu, QString::fromLatin1(item))->isEnabled());
    }
    // The menu is hidden before the comparison, because a failing QTEST returns from the test at
    // once.
    menu->hide();
    QTEST(enabled, "enabled");
}

void OptionsListEditorTest::checkAllTogglesWhenAllAreChecked() {
    TfrmOPTION dialog;
    Fill(dialog, QStringLiteral("pattern"), {QStringLiteral("a"), QStringLiteral("-b")});
    auto* patterns = Find<QTreeWidget>(&dialog, QStringLiteral("lvwExcludePath"));
    // With one entry unchecked, check all checks both entries. Run again with all checked, it
    // unchecks both.
    RunPopupItem(dialog, patterns, "popupCheck");
    QCOMPARE(Captions(patterns), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    RunPopupItem(dialog, patterns, "popupCheck");
    QCOMPARE(Captions(patterns), QStringList({QStringLiteral("-a"), QStringLiteral("-b")}));
}

// Ctrl+Up, Ctrl+Down, Delete and Ctrl+A pressed on the dialog act on the list of the tab shown.
// They do nothing on the second tab, act on the pattern list on the third, and act on the folder
// list on the first only while it is switched on. In the edit box the keys edit text instead.
void OptionsListEditorTest::keysActOnTheListOfThePageShown() {
    TfrmOPTION dialog;
    TQuivetOption option;
    option.IsMyComputer = false;
    option.IsFolderList = true;
    option.FolderListItems = "A\r\nB\r\nC\r\n";
    option.IgnoreExcludePath = true;
    option.ExcludePathItems = "a\r\nb\r\nc\r\n";
    dialog.SetQuivetOption(option);
    // Key clicks reach the focused widget only in a shown, active window.
    ShowActive(dialog);
    auto* pages = Find<QTabWidget>(&dialog, QStringLiteral("PageControl1"));
    auto* folders = Find<QTreeWidget>(&dialog, QStringLiteral("lvwFolderList"));
    auto* patterns = Find<QTreeWidget>(&dialog, QStringLiteral("lvwExcludePath"));
    const QStringList foldersBefore = Captions(folders);
    const QStringList patternsBefore = Captions(patterns);

    // Page 2 has no list: the keys do nothing at all.
    pages->setCurrentIndex(1);
    // Rows are selected in both lists, so a key routed to the wrong list would show up as a
    // change.
    Select(folders, {1});
    Select(patterns, {1});
    QTest::keyClick(&dialog, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(&dialog, Qt::Key_Delete);
    QCOMPARE(Captions(folders), foldersBefore);
    QCOMPARE(Captions(patterns), patternsBefore);

    // Page 3: the pattern list, also when the focus is on another control of the page.
    pages->setCurrentIndex(2);
    Find(&dialog, QStringLiteral("chkExcludePath"))->setFocus();
    // Ctrl+Up moves the selected row 1, b, above a, giving b a c.
    QTest::keyClick(&dialog, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(Captions(patterns), QStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    QCOMPARE(Captions(folders), foldersBefore);

    // In the edit box, Delete and Ctrl+A keep their editing meaning.
    auto* edit = Find<QLineEdit>(&dialog, QStringLiteral("txtPath"));
    edit->setFocus();
    edit->setText(QStringLiteral("xyz"));
    edit->setCursorPosition(0);
    // Delete removes the character after the cursor and leaves the list's three entries alone.
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("yz"));
    QCOMPARE(patterns->topLevelItemCount(), 3);

    Find(&dialog, QStringLiteral("chkExcludePath"))->setFocus();
    // Ctrl+A pressed from another control on the page selects every pattern.
    QTest::keyClick(&dialog, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(SelectedRows(patterns), QList<int>({0, 1, 2}));

    // Page 1: the folder list, but only while it is switched on.
    pages->setCurrentIndex(0);
    Find(&dialog, QStringLiteral("optMyComputer"))->setFocus();
    Select(folders, {0});
    // Ctrl+Down moves A to row 1, where it stays selected, so the Delete that follows removes it.
    QTest::keyClick(&dialog, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(Captions(folders), QStringList({QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}));
    QTest::keyClick(&dialog, Qt::Key_Delete);
    QCOMPARE(Captions(folders), QStringList({QStringLiteral("B"), QStringLiteral("C")}));
    // Clicking optMyComputer switches the folder list off, and Delete then leaves the list
    // unchanged.
    Find<QAbstractButton>(&dialog, QStringLiteral("optMyComputer"))->click();
    Select(folders, {0});
    QTest::keyClick(&dialog, Qt::Key_Delete);
    QCOMPARE(Captions(folders), QStringList({QStringLiteral("B"), QStringLiteral("C")}));
}

// The browse button on the pattern page opens the examples menu. The menu holds a disabled
// heading, a separator, then one action per ExamplePatterns entry, in the same order.
void OptionsListEditorTest::examplePatternGoesIntoTheEditBox() {
    TfrmOPTION dialog;
    Fill(dialog, QStringLiteral("pattern"), {});
    ShowActive(dialog);
    Find<QTabWidget>(&dialog, QStringLiteral("PageControl1"))->setCurrentIndex(2);
    Find<QPushButton>(&dialog, QStringLiteral("cmdPath"))->click();
    auto* menu = Find<QMenu>(&dialog, QStringLiteral("popupExamples"));
    const QList<QAction*> items = menu->actions();
    QCOMPARE(static_cast<std::size_t>(items.size()), 2 + ExamplePatterns().size()); // heading, separator, examples
    QCOMPARE(items[0]->text(), QStringLiteral("▼（正規表現の例）&"));
    QVERIFY(!items[0]->isEnabled());
    QVERIFY(items[1]->isSeparator());
    const std::vector<ExamplePattern> examples = ExamplePatterns();
    for (std::size_t i = 0; i < examples.size(); ++i) {
        QCOMPARE(items[static_cast<qsizetype>(i) + 2]->text(), examples[i].caption);
    }

    // items[4] is the third example, index 2, because the heading and separator come first.
    items[4]->trigger();
    auto* edit = Find<QLineEdit>(&dialog, QStringLiteral("txtPath"));
    QCOMPARE(edit->text(), examples[2].pattern);
    QVERIFY(edit->hasFocus());
    // Choosing an example fills and focuses the box, and the pattern counts as new text, so Add is
    // on.
    QVERIFY(Find(&dialog, QStringLiteral("cmdPathAdd"))->isEnabled());
}

// Each case gives an example index, a Windows path, and whether the example excludes that path.
// Each case is checked three ways: the Windows pattern on the Windows path, its slash-separated
// form on the same path with slashes, and the platform's own list on the path form the platform
// uses.
void OptionsListEditorTest::examplePatternsMatchWhatTheirCaptionsSay() {
    struct Case {
        int example;
        const char* windowsPath;
        bool excluded;
    };
    const Case cases[] = {
        {0, R"(C:\A\report.BAK)", true},
        {0, R"(C:\A\report.bak.txt)", false},
        {1, R"(C:\Src\MSSCCPRJ.SCC)", true},
        {1, R"(C:\Src\old_mssccprj.scc)", false},
        {2, R"(C:\Program Files\App\data.dat)", true},
        {2, R"(C:\Backup\Program Files\x.dat)", true},
        {2, R"(C:\Program Files.dat)", false},
        {3, R"(C:\Users\u\Desktop\site.URL)", true},
        {3, R"(C:\Users\u\Favorites\site.url)", false},
        {3, R"(C:\Users\u\Favorites\Links\site.url)", false},
        {3, R"(C:\Users\u\Favorites\site.txt)", false},
    };
    const std::vector<ExamplePattern> windows = WindowsExamplePatterns();
    const std::vector<ExamplePattern> native = ExamplePatterns();
    // This is true where the platform separator is the slash, in which case the native list is
    // matched against slash paths.
    const bool slashPaths = QDir::separator() == u'/';
    for (const Case& c : cases) {
        const QString windowsPath = QString::fromLatin1(c.windowsPath);
        // Drops the drive letter and colon and turns backslashes into slashes, so C:\A\report.BAK
        // becomes /A/report.BAK.
        const QString slashPath = QString(windowsPath).mid(2).replace(u'\\', u'/');
        const auto matches = [](const QString& pattern, const QString& path) {
            return MatchesPattern(pattern.toStdString(), path.toStdString());
        };
        // Messages number the examples from 1, while the table indexes them from 0.
        const QString where = QStringLiteral("example %1 on %2").arg(c.example + 1).arg(windowsPath);
        QVERIFY2(matches(windows[c.example].pattern, windowsPath) == c.excluded, qPrintable(where));
        QVERIFY2(matches(ToSlashSeparatedPattern(windows[c.example].pattern), slashPath) == c.excluded,
                 qPrintable(where));
        // The native list is indexed with the Windows example numbers, so it must begin with those
        // examples in the same order.
        QVERIFY2(matches(native[c.example].pattern, slashPaths ? slashPath : windowsPath) == c.excluded,
                 qPrintable(where));
    }
    // The POSIX examples follow on POSIX systems.
    const struct {
        int example;
        const char* path;
        bool excluded;
    } posixCases[] = {
        {0, "/home/u/src/.git/objects/ab/cdef", true},
        {0, "/home/u/src/my.git/x", false},
        {1, "/home/u/.cache/fontconfig/x", true},
        {1, "/home/u/cache/x", false},
        {2, "/home/u/notes.txt~", true},
        {2, "/home/u/~notes.txt", false},
    };
    const std::vector<ExamplePattern> posix = PosixExamplePatterns();
    // The native list holds the Windows examples plus the POSIX ones, the latter only on
    // slash-separated systems.
    QCOMPARE(native.size(), windows.size() + (slashPaths ? posix.size() : 0));
    for (const auto& c : posixCases) {
        const QString where = QStringLiteral("POSIX example %1 on %2").arg(c.example + 1).arg(QLatin1String(c.path));
        QVERIFY2(MatchesPattern(posix[static_cast<std::size_t>(c.example)].pattern.toStdString(), c.path) == c.excluded,
                 qPrintable(where));
    }
    // The conditional form once offered for the fourth example excludes the Favorites shortcuts too: "^"
    // cannot hold once the optional leading group took text, so only the branch without it ever matches.
    const QString conditional = QStringLiteral(R"((?i)(.*\\(Favorites)\\)?^(?(1)|.*\.(url)$))");
    QVERIFY(MatchesPattern(conditional.toStdString(), R"(C:\Users\u\Favorites\site.url)"));
}

// A pattern that fails to compile shows its error and position in the edit box's tool tip, and Add
// refuses it with a message. A valid pattern clears the tip and is added.
void OptionsListEditorTest::invalidPatternIsRefusedWhereTyped() {
    TfrmOPTION dialog;
    Fill(dialog, QStringLiteral("pattern"), {});
    auto* edit = Find<QLineEdit>(&dialog, QStringLiteral("txtPath"));
    const QString broken = QStringLiteral(R"(日本(?i)\.(bak$)");
    edit->setText(broken);
    // The expected error text comes from CompiledPattern itself, so the check holds whatever
    // message the pattern compiler gives.
    const CompiledPattern compiled(broken.toStdString());
    QVERIFY(!compiled.IsValid());
    QVERIFY2(edit->toolTip().contains(QString::fromStdString(compiled.Error())), qPrintable(edit->toolTip()));
    // Counted in characters, not in the bytes of UTF-8: just past the end of the 13-character pattern.
    QVERIFY2(edit->toolTip().contains(QStringLiteral("14")), qPrintable(edit->toolTip()));

    // Add (and Enter) refuse it with a message naming the error and where it is; the list stays as it was.
    QString refusal;
    // The zero timer fires from the event loop that runs while the refusal box is open, before
    // click() returns. It records the text and accepts the box. The checks inside it return from
    // the lambda only.
    QTimer::singleShot(0, [&refusal] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->objectName(), QStringLiteral("msgPatternRefused"));
        refusal = box->text();
        box->accept();
    });
    Find<QPushButton>(&dialog, QStringLiteral("cmdPathAdd"))->click();
    QVERIFY2(refusal.contains(QString::fromStdString(compiled.Error())), qPrintable(refusal));
    QVERIFY2(refusal.contains(QStringLiteral("14")), qPrintable(refusal));
    // Nothing was added, and the refused text stays in the box to be corrected.
    QCOMPARE(dialog.GetQuivetOption().ExcludePathItems, std::string());
    QCOMPARE(edit->text(), broken);

    edit->setText(QStringLiteral(R"((?i)\.(bak)$)"));
    QVERIFY(edit->toolTip().isEmpty());
    Find<QPushButton>(&dialog, QStringLiteral("cmdPathAdd"))->click();
    // The list now holds the one entry, checked and ending in CR LF.
    QCOMPARE(dialog.GetQuivetOption().ExcludePathItems, std::string(R"((?i)\.(bak)$)") + "\r\n");
}

// Pressing Return in the folder box adds its text as a new entry at the end of the list.
void OptionsListEditorTest::enterInTheFieldAddsTheEntry() {
    TfrmOPTION dialog;
    Fill(dialog, QStringLiteral("folder"), {QStringLiteral("/a")});
    ShowActive(dialog);
    auto* edit = Find<QLineEdit>(&dialog, QStringLiteral("txtFolder"));
    edit->setFocus();
    edit->setText(QStringLiteral("/typed"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The entry is added and the dialog stays open: Enter did not reach its OK button.
    QCOMPARE(Find<QTreeWidget>(&dialog, QStringLiteral("lvwFolderList"))->topLevelItemCount(), 2);
    QCOMPARE(dialog.GetQuivetOption().FolderListItems, std::string("/a\r\n/typed\r\n"));
    QVERIFY(dialog.isVisible());
    // A result of 0 shows that no accept took place.
    QCOMPARE(dialog.result(), 0);
}

// This is the same test main as the dialog tests. The moc include builds the meta-object of the
// test class declared here.
QTEST_MAIN(OptionsListEditorTest)
#include "options_list_editor_test.moc"
