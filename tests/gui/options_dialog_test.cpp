// The options dialog: record mapping both ways, exclusive pairs, enabling rules, controls and their order.
#include "engine/quivet_option.h"
#include "gui_test_support.h"
#include "options/frm_option.h"
#include "vocabulary/date_time.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace quivet;
using quivet::test::Find;

namespace {

// Wraps EncodeDateTime and dereferences its result, so only valid calendar values are passed here.
// Hour, minute and second default to zero, so a date-only call gives midnight.
TDateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *EncodeDateTime({year, month, day, hour, minute, second, 0});
}

// A record in which every field differs from its default.
TQuivetOption EveryFieldSet() {
    TQuivetOption o;
    // The dialog writes back 115 (see AsReturned), so 110 shows that the version is replaced
    // rather than copied through.
    o.Version = 110;
    o.IsValid = false;
    o.IsMyComputer = false;
    o.IsFolderList = true;
    // SelectedFolder is cleared on the way back, so a value here checks that it is not carried
    // through.
    o.SelectedFolder = "/data/photos";
    // Each entry ends in CR LF, and the \b before the second marks it unchecked. The non-ASCII
    // entry checks that UTF-8 text survives the list control and comes back intact.
    o.FolderListItems = "/data/A\r\n\b/data/b\r\n/データ/写真\r\n";
    o.IgnoreSpecialFile = false;
    o.StampNewUpdate = false;
    o.StampOldUpdate = true;
    o.StampNewCreate = true;
    o.StampOldCreate = false;
    o.StampZipLzh = true;
    o.IgnoreSubFolder = true;
    o.ClipLogList = true;
    o.SaveLogFile = true;
    o.LogFileName = "%TEMP%/結果.csv";
    o.StampDateFile = true;
    o.StampEmptyFolder = true;
    o.EmptyFolderTime = Date(2021, 3, 4, 5, 6, 7);
    o.IgnoreFileSize = true;
    // This is the largest nine-digit value, the most the size spin box accepts.
    o.FileSizeBytes = 999999999;
    o.IgnoreExcludePath = true;
    // The list format is the same as FolderListItems: CR LF after each pattern, and \b before the
    // unchecked one.
    o.ExcludePathItems = "(?i)\\.(bak)$\r\n\b(?i)/(Temp)/\r\n";
    o.UpdateToRoot = true;
    o.StampExifFile = true;
    o.StampExifSeconds = 5;
    // Both are nonzero values that come back unchanged, whereas a StampWithoutFiles of 7 would
    // come back as 1.
    o.SimulationMode = 1;
    o.StampWithoutFiles = 1;
    o.IgnoreFutureDates = true;
    o.FutureDateDays = 3650;
    return o;
}

// What the dialog always hands back, whatever it was given.
TQuivetOption AsReturned(TQuivetOption o) {
    // The by-value parameter leaves the caller's record as it was. Each test applies its own
    // per-case changes on top of this result.
    o.Version = 115;
    o.IsValid = true;
    o.SelectedFolder.clear();
    return o;
}

// Used only in failure messages, it covers the fields the cases vary, not every field, so a
// mismatch elsewhere prints identical got and expected lines. Each .arg call fills the
// lowest-numbered marker left, so the calls must stay in the order %1 to %17.
QString Describe(const TQuivetOption& o) {
    return QStringLiteral("roots %1%2%3%4%5 update %6%7 create %8%9 exif %10 sim %11 without %12 size %13 date %14 "
                          "folders [%15] patterns [%16] log [%17]")
        .arg(o.IsDesktop)
        .arg(o.IsMyDocument)
        .arg(o.IsMyComputer)
        .arg(o.IsMyNetwork)
        .arg(o.IsFolderList)
        .arg(o.StampNewUpdate)
        .arg(o.StampOldUpdate)
        .arg(o.StampNewCreate)
        .arg(o.StampOldCreate)
        .arg(o.StampExifSeconds)
        .arg(o.SimulationMode)
        .arg(o.StampWithoutFiles)
        .arg(o.FileSizeBytes)
        .arg(QString::fromStdString(FormatDateTimeText(o.EmptyFolderTime)))
        .arg(QString::fromStdString(o.FolderListItems).toHtmlEscaped())
        .arg(QString::fromStdString(o.ExcludePathItems).toHtmlEscaped())
        .arg(QString::fromStdString(o.LogFileName));
}

// Looks the button up by object name. click() emits the signals a user click would, so the
// dialog's own handlers run.
void Click(const QObject* root, const char* name) {
    Find<QAbstractButton>(root, name)->click();
}

} // namespace

// Each private slot is one test function, run in declaration order by QTEST_MAIN, and each creates
// its own dialog.
class OptionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void recordComesBackThroughTheControls();
    void refillDropsEarlierEditsAndKeepsOneOfEachControl();
    void exclusivePairs();
    void enablingRules();
    void controlsAppearWithTheirCaptionsInOrder();
    void fileSizeTakesNineDigitsAtMost();
    void emptyFolderDateShowsMidnightFrom1980();
};

// Each case edits a default record and derives the expected record as AsReturned plus the case's
// own change. It then fills the dialog and reads it back without touching any control. One dialog
// serves every case, so each fill must also wipe out whatever the previous case left.
void OptionsDialogTest::recordComesBackThroughTheControls() {
    struct Case {
        const char* name;
        std::function<void(TQuivetOption&)> given;   // applied to the defaults
        std::function<void(TQuivetOption&)> changed; // what the dialog changes beyond the fixed fields
    };
    const auto none = [](TQuivetOption&) {};
    const Case cases[] = {
        {"every field set", [](TQuivetOption& o) { o = EveryFieldSet(); }, none},
        {"built-in defaults", none, none},
        {"network root",
         [](TQuivetOption& o) {
             // The defaults have IsMyComputer on, as the no-root case shows by clearing only that
             // field. Picking another root therefore means clearing it first.
             o.IsMyComputer = false;
             o.IsMyNetwork = true;
         },
         none},
        {"two roots on: the later one shows, as radio buttons set in turn would",
         [](TQuivetOption& o) { o.IsFolderList = true; }, [](TQuivetOption& o) { o.IsMyComputer = false; }},
        {"no root at all", [](TQuivetOption& o) { o.IsMyComputer = false; }, none},
        {"neither last-write choice", [](TQuivetOption& o) { o.StampNewUpdate = false; }, none},
        {"neither creation choice", [](TQuivetOption& o) { o.StampOldCreate = false; }, none},
        {"simulation mode 2 and a negative photo threshold",
         [](TQuivetOption& o) {
             o.SimulationMode = 2;
             o.StampExifSeconds = -3;
         },
         none},
        {"any nonzero no-files value comes back as 1", [](TQuivetOption& o) { o.StampWithoutFiles = 7; },
         [](TQuivetOption& o) { o.StampWithoutFiles = 1; }},
        {"a date before 1980 comes back as the earliest the picker holds",
         [](TQuivetOption& o) { o.EmptyFolderTime = Date(1975, 6, 1); },
         [](TQuivetOption& o) { o.EmptyFolderTime = kDefaultEmptyFolderTime; }},
        {"two folders that differ only in letter case stay two entries",
         [](TQuivetOption& o) { o.FolderListItems = "/data/A\r\n/data/a\r\n"; }, none},
    };
    TfrmOPTION dialog;
    for (const Case& c : cases) {
        TQuivetOption given;
        c.given(given);
        // Order matters: the case's change applies to the returned form. For example, the 7 given
        // for StampWithoutFiles becomes 1 only in the expected record.
        TQuivetOption expected = AsReturned(given);
        c.changed(expected);
        dialog.SetQuivetOption(given);
        const TQuivetOption got = dialog.GetQuivetOption();
        QVERIFY2(got == expected, qPrintable(QStringLiteral("%1\n got      %2\n expected %3")
                                                 .arg(QString::fromLatin1(c.name), Describe(got), Describe(expected))));
    }
}

// Edits made after a first fill (two toggled boxes and a fourth folder) must all vanish when the
// dialog is filled again. The refill must also not build a second copy of any control.
void OptionsDialogTest::refillDropsEarlierEditsAndKeepsOneOfEachControl() {
    TfrmOPTION dialog;
    dialog.SetQuivetOption(EveryFieldSet());
    Click(&dialog, "chkZipLzh");
    Click(&dialog, "chkNewUpdate");
    Find<QLineEdit>(&dialog, "txtFolder")->setText(QStringLiteral("/data/new"));
    Click(&dialog, "cmdFolderAdd");
    // This counts the three entries from EveryFieldSet, the unchecked one included, plus the one
    // just added.
    QCOMPARE(Find<QTreeWidget>(&dialog, "lvwFolderList")->topLevelItemCount(), 4);

    TQuivetOption second;
    second.FolderListItems = "/x\r\n";
    dialog.SetQuivetOption(second);
    // Equality with AsReturned(second) shows that neither the toggled boxes nor the added folder
    // survived the refill.
    QVERIFY(dialog.GetQuivetOption() == AsReturned(second));
    QVERIFY(Find<QLineEdit>(&dialog, "txtFolder")->text().isEmpty());
    for (const char* name :
         {"chkUpdateToRoot", "chkNewUpdate", "chkOldUpdate", "chkStampExifFile", "chkIsStampWithoutFiles"}) {
        // findChildren counts every child with that name, so a count of 2 would mean the fill
        // created the control again.
        QCOMPARE(dialog.findChildren<QCheckBox*>(QString::fromLatin1(name)).size(), 1);
    }
}

// Each case fills the dialog, clicks one box once and compares the whole record. This checks the
// partner box in each pair as well as the clicked one.
void OptionsDialogTest::exclusivePairs() {
    struct Case {
        std::function<void(TQuivetOption&)> given;
        const char* clicked;
        std::function<void(TQuivetOption&)> expected; // applied to `given`
    };
    const Case cases[] = {
        // Creation pair.
        {[](TQuivetOption& o) {
             // EveryFieldSet, which differs from the defaults everywhere, shows that the defaults
             // have the older-creation box on and the newer one off. This case starts from the
             // opposite state.
             o.StampNewCreate = true;
             o.StampOldCreate = false;
         },
         "chkOldCreate",
         [](TQuivetOption& o) {
             o.StampNewCreate = false;
             o.StampOldCreate = true;
         }},
        {[](TQuivetOption&) {}, "chkNewCreate",
         [](TQuivetOption& o) {
             // From the defaults, ticking the newer box moves the choice over to it. The next case
             // clicks the older box while it is already on, which turns it off and leaves neither
             // set.
             o.StampNewCreate = true;
             o.StampOldCreate = false;
         }},
        {[](TQuivetOption&) {}, "chkOldCreate", [](TQuivetOption& o) { o.StampOldCreate = false; }},
        // Sub-folder pair.
        {[](TQuivetOption& o) { o.IgnoreSubFile = true; }, "chkSubFolder",
         [](TQuivetOption& o) {
             o.IgnoreSubFile = false;
             o.IgnoreSubFolder = true;
         }},
        {[](TQuivetOption& o) { o.IgnoreSubFolder = true; }, "chkSubFile",
         [](TQuivetOption& o) {
             o.IgnoreSubFile = true;
             o.IgnoreSubFolder = false;
         }},
        // Last-write pair: the record is read from the hidden radio buttons, which must follow the boxes.
        {[](TQuivetOption&) {}, "chkNewUpdate", [](TQuivetOption& o) { o.StampNewUpdate = false; }},
        {[](TQuivetOption&) {}, "chkOldUpdate",
         [](TQuivetOption& o) {
             // The defaults have the newer last-write box on. Clicking the older box moves the
             // choice, while clicking the newer box (previous case) only clears it.
             o.StampNewUpdate = false;
             o.StampOldUpdate = true;
         }},
        {[](TQuivetOption& o) {
             o.StampNewUpdate = false;
             o.StampOldUpdate = true;
         },
         "chkNewUpdate",
         [](TQuivetOption& o) {
             o.StampNewUpdate = true;
             o.StampOldUpdate = false;
         }},
        {[](TQuivetOption& o) {
             o.StampNewUpdate = false;
             o.StampOldUpdate = true;
         },
         "chkOldUpdate", [](TQuivetOption& o) { o.StampOldUpdate = false; }},
    };
    TfrmOPTION dialog;
    for (const Case& c : cases) {
        TQuivetOption given;
        c.given(given);
        TQuivetOption expected = AsReturned(given);
        c.expected(expected);
        dialog.SetQuivetOption(given);
        Click(&dialog, c.clicked);
        const TQuivetOption got = dialog.GetQuivetOption();
        QVERIFY2(got == expected,
                 qPrintable(QStringLiteral("click %1\n got      %2\n expected %3")
                                .arg(QString::fromLatin1(c.clicked), Describe(got), Describe(expected))));
        // The boxes on screen show what the record says.
        QCOMPARE(Find<QCheckBox>(&dialog, "chkNewUpdate")->isChecked(), got.StampNewUpdate);
        QCOMPARE(Find<QCheckBox>(&dialog, "chkOldUpdate")->isChecked(), got.StampOldUpdate);
        QCOMPARE(Find<QRadioButton>(&dialog, "optNewUpdate")->isVisible(), false);
    }
}

// Each rule names a bool field, the control that switches it on, the control that switches it off,
// and the controls whose enabled state must follow. A check box toggles, so one box serves both
// ways. A radio button cannot be cleared by clicking it again, so the root rule switches off by
// picking the desktop root instead.
void OptionsDialogTest::enablingRules() {
    struct Rule {
        // A pointer to member lets one loop set whichever field the rule names.
        bool TQuivetOption::*field;
        const char* switchOn;
        const char* switchOff;
        std::vector<const char*> followers;
    };
    const Rule rules[] = {
        {&TQuivetOption::IsFolderList, "optFolderList", "optDesktop", {"lvwFolderList", "txtFolder", "cmdFolder"}},
        {&TQuivetOption::SaveLogFile, "chkSaveLog", "chkSaveLog", {"txtLogFile", "cmdLogFile"}},
        {&TQuivetOption::StampEmptyFolder, "chkEmptyFolder", "chkEmptyFolder", {"txtEmptyFolder"}},
        {&TQuivetOption::IgnoreFileSize, "chkFileSize", "chkFileSize", {"txtFileSize"}},
        {&TQuivetOption::IgnoreFutureDates, "chkFutureDates", "chkFutureDates", {"txtFutureDays"}},
        {&TQuivetOption::IgnoreExcludePath,
         "chkExcludePath",
         "chkExcludePath",
         {"lvwExcludePath", "txtPath", "cmdPath"}},
    };
    TfrmOPTION dialog;
    for (const Rule& rule : rules) {
        // Reports the follower and the step that failed. The QVERIFY2 inside returns from this
        // lambda only, so later steps still run after a failure.
        const auto expectEnabled = [&](bool enabled, const char* when) {
            for (const char* follower : rule.followers) {
                QVERIFY2(
                    Find(&dialog, follower)->isEnabled() == enabled,
                    qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(follower), QString::fromLatin1(when))));
            }
        };
        TQuivetOption option;
        // The rest of the record keeps its defaults, and the same dialog is refilled for every
        // rule.
        option.*rule.field = false;
        dialog.SetQuivetOption(option);
        expectEnabled(false, "after filling with the option off");
        Click(&dialog, rule.switchOn);
        expectEnabled(true, "after switching on");
        Click(&dialog, rule.switchOff);
        expectEnabled(false, "after switching off");
        // Filling with the field on must enable the followers by itself, without a click to
        // trigger the handler.
        option.*rule.field = true;
        dialog.SetQuivetOption(option);
        expectEnabled(true, "after filling with the option on");
    }
}

// Looks up each listed control by name and compares the caption of those that have one. It then
// checks that the focus chain reaches them in table order.
void OptionsDialogTest::controlsAppearWithTheirCaptionsInOrder() {
    struct Control {
        const char* name;
        const char* caption;
    };
    // Top to bottom on each page; the tab order follows it.
    const Control controls[] = {
        {"optDesktop", "デスクトップ(&D)"},
        {"optMyDocument", "マイドキュメント(&O)"},
        {"optMyComputer", "マイコンピュータ(&C)"},
        {"optMyNetwork", "マイネットワーク(&N)"},
        {"optFolderList", "フォルダリスト(&L)"},
        {"lvwFolderList", nullptr},
        {"txtFolder", nullptr},
        {"cmdFolder", "..."},
        {"cmdFolderReplace", "置換(&R)"},
        {"cmdFolderAdd", "追加(&A)"},
        {"cmdFolderDelete", "削除(&E)"},
        {"chkSpecialFile", "特殊ファイルは無視する(&E) "},
        {"chkNewUpdate", "最新のファイルに合わせる(&N) "},
        {"chkOldUpdate", "最も古いファイルに合わせる(&U)"},
        {"chkNewCreate", "最新のファイルに合わせる(&C) "},
        {"chkOldCreate", "最も古いファイルに合わせる(&O)"},
        {"chkZipLzh", "圧縮（zip, lzh 形式）の中まで参照する(&Z) "},
        {"chkSubFile", "サブフォルダの下位を参照しない(&K)"},
        {"chkSubFolder", "サブフォルダを参照しない(&B)"},
        {"chkUpdateToRoot", "ルートまで上位フォルダを更新する(&R)"},
        {"chkIsStampWithoutFiles", "ファイルが無いフォルダを更新する(&M)"},
        {"chkClipLog", "一覧をクリップボードにコピーする(&L)"},
        {"chkSaveLog", "一覧をファイルに保存する(&F)"},
        {"txtLogFile", nullptr},
        {"cmdLogFile", "..."},
        {"chkDateFile", "日時形式のファイル名からタイムスタンプを設定する(&T)"},
        {"chkStampExifFile", "Exif からタイムスタンプを設定する(&X)"},
        {"chkEmptyFolder", "空のフォルダにタイムスタンプを設定する(&E)"},
        {"txtEmptyFolder", nullptr},
        {"chkFileSize", "無視するファイルをサイズで指定する(&S)"},
        {"txtFileSize", nullptr},
        {"chkFutureDates", "未来の日時のファイルを無視する"},
        {"txtFutureDays", nullptr},
        {"chkExcludePath", "無視するパス名を正規表現で指定する(&G)"},
        {"lvwExcludePath", nullptr},
        {"txtPath", nullptr},
        {"cmdPath", "..."},
        {"cmdPathReplace", "置換(&R)"},
        {"cmdPathAdd", "追加(&A)"},
        {"cmdPathDelete", "削除(&D)"},
        {"cmdOK", "OK"},
        {"cmdCancel", "キャンセル"},
    };
    TfrmOPTION dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("オプション設定"));
    QStringList expectedOrder;
    for (const Control& control : controls) {
        QWidget* widget = Find(&dialog, control.name);
        // A null caption marks a control without button text: a list, edit box, spin box or
        // picker. The others are read as buttons.
        if (control.caption) {
            // Captions are compared exactly, including trailing spaces and the & that marks the
            // shortcut letter.
            QCOMPARE(qobject_cast<QAbstractButton*>(widget)->text(), QString::fromUtf8(control.caption));
        }
        expectedOrder.append(QString::fromLatin1(control.name));
    }
    QCOMPARE(Find<QTreeWidget>(&dialog, "lvwFolderList")->headerItem()->text(0), QStringLiteral("フォルダ名"));
    QCOMPARE(Find<QTreeWidget>(&dialog, "lvwExcludePath")->headerItem()->text(0), QStringLiteral("パス名"));

    QStringList focusOrder;
    // Walks the focus chain once round, from the widget after the dialog back to the dialog
    // itself.
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain()) {
        // A spin box or date picker puts its inner edit in the chain; count the control itself.
        const QString name =
            w->objectName().isEmpty() && w->parentWidget() ? w->parentWidget()->objectName() : w->objectName();
        // Unlisted widgets are skipped, and a name reached again counts only once, so the list
        // keeps the order of first appearance.
        if (expectedOrder.contains(name) && !focusOrder.contains(name)) {
            focusOrder.append(name);
        }
    }
    QCOMPARE(focusOrder, expectedOrder);
}

// Fills the largest nine-digit size, then types eleven digits over it. Finally it checks that a
// typed value reaches the record without leaving the box.
void OptionsDialogTest::fileSizeTakesNineDigitsAtMost() {
    TfrmOPTION dialog;
    TQuivetOption option;
    option.IgnoreFileSize = true;
    option.FileSizeBytes = 999999999;
    dialog.SetQuivetOption(option);
    auto* spin = Find<QSpinBox>(&dialog, "txtFileSize");
    QCOMPARE(spin->value(), 999999999);

    // Typing replaces the selected text, and neither the shown text nor the value may go past nine
    // digits.
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("12345678901"));
    QVERIFY(spin->text().size() <= 9);
    QVERIFY(spin->value() <= 999999999);
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("4096"));
    // The record is read straight after typing, so the spin box must already hold 4096 before any
    // change of focus.
    QCOMPARE(dialog.GetQuivetOption().FileSizeBytes, 4096);
}

// Given 15:30 on 4 March 2021, the picker shows midnight of that date and its range starts on 1
// January 1980. Stepping the day keeps 15:30 in the record.
void OptionsDialogTest::emptyFolderDateShowsMidnightFrom1980() {
    TfrmOPTION dialog;
    TQuivetOption option;
    option.StampEmptyFolder = true;
    option.EmptyFolderTime = Date(2021, 3, 4, 15, 30);
    dialog.SetQuivetOption(option);
    auto* picker = Find<QDateEdit>(&dialog, "txtEmptyFolder");
    QCOMPARE(picker->text(), QStringLiteral("2021/03/04 00:00:00"));
    // The round-trip case with a 1975 date expects kDefaultEmptyFolderTime, which that case
    // describes as the earliest date the picker holds.
    QCOMPARE(picker->minimumDate(), QDate(1980, 1, 1));

    // Stepping the date keeps the record's time of day: the picker shows the date only.
    picker->setFocus();
    // With the day section selected, stepUp adds one day, so 4 March becomes 5 March while the
    // record keeps 15:30.
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    picker->stepUp();
    QCOMPARE(dialog.GetQuivetOption().EmptyFolderTime, Date(2021, 3, 5, 15, 30));
}

// QTEST_MAIN supplies main with a QApplication. The moc include is needed because the Q_OBJECT
// test class is declared in this .cpp file.
QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
