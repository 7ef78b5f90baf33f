// The interface in both languages: every caption of the window and the options dialog translated into English
// with mnemonics that stay unique in each menu, the Japanese captions untouched, Qt's own buttons in Japanese.
#include "gui_test_support.h"

#include "app/data_location.h"
#include "app/main_window.h"
#include "options/frm_option.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include <map>

using namespace quivet;
using namespace quivet::test;

namespace {

// Only CJK symbols, kana and ideographs (U+3000–U+9FFF) and full- and half-width forms
// (U+FF00–U+FFEF) count here. Arrows such as "↑" do not.
bool HasJapanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
    });
}

// The letter after the single "&" of a caption, upper-cased; a null character when there is none.
QChar Mnemonic(const QString& caption) {
    // An "&" followed by another "&" is a literal ampersand, so the search resumes two places
    // later. Example: "Save && E&xit" skips the pair and returns 'X'. A lone "&" at the very end
    // has no letter after it and is ignored.
    for (qsizetype at = caption.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < caption.size();
         at = caption.indexOf(QLatin1Char('&'), at + 2)) {
        if (caption[at + 1] != QLatin1Char('&')) {
            // Upper-casing makes "&s" and "&S" count as the same key.
            return caption[at + 1].toUpper();
        }
    }
    return {};
}

// Every menu of the window by object name: the menu bar, its menus and their submenus, the context menus.
std::map<QString, QWidget*> Menus(const TfrmQuivet& window) {
    // Keys are object names, so the menus of two windows line up by name. Menus that share an
    // object name keep only the last one found.
    std::map<QString, QWidget*> menus{{QStringLiteral("menuBar"), window.menuBar()}};
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        menus[menu->objectName()] = menu;
    }
    return menus;
}

// The captions of a menu's items, separators left out.
QStringList Captions(const QWidget* menu) {
    // Captions keep the order of actions(), so index i names the same item in the Japanese and the
    // English window.
    QStringList captions;
    for (const QAction* item : menu->actions()) {
        if (!item->isSeparator()) {
            captions << item->text();
        }
    }
    return captions;
}

} // namespace

class InterfaceLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Each test ends by switching back to Japanese, so the next test starts in Japanese whatever
    // it changed.
    void cleanup() { UseInterfaceLanguage(InterfaceLanguage::Japanese); }
    void everyMenuItemHasAnEnglishCaptionWithItsOwnMnemonic();
    void optionsDialogIsEnglishThroughout();
    void qtButtonsFollowTheLanguage();
};

// The Japanese window is built first to record each menu's captions. The English window is then
// checked item by item against it.
void InterfaceLanguageTest::everyMenuItemHasAnEnglishCaptionWithItsOwnMnemonic() {
    UseInterfaceLanguage(InterfaceLanguage::Japanese);
    TfrmQuivet japanese;
    // These two checks confirm that the Japanese translation is really in force before its
    // captions are taken as the reference.
    QCOMPARE(Action(japanese, "actStart")->text(), QStringLiteral("開始(&S)"));
    QCOMPARE(japanese.menuBar()->actions().constFirst()->text(), QStringLiteral("ファイル(&F)"));
    std::map<QString, QStringList> japaneseCaptions;
    for (const auto& [name, menu] : Menus(japanese)) {
        japaneseCaptions[name] = Captions(menu);
    }

    UseInterfaceLanguage(InterfaceLanguage::English);
    TfrmQuivet english;
    QCOMPARE(Action(english, "actStart")->text(), QStringLiteral("&Start"));
    int walked = 0;
    for (const auto& [name, menu] : Menus(english)) {
        const QStringList captions = Captions(menu);
        // A menu missing from the Japanese window is inserted here as an empty list, so the size
        // comparison on the next line fails for it.
        const QStringList& before = japaneseCaptions[name];
        QCOMPARE(captions.size(), before.size());
        // Letters are collected per menu, so one key may recur in different menus but not twice in
        // one.
        QString letters;
        for (qsizetype i = 0; i < captions.size(); ++i) {
            QVERIFY2(!HasJapanese(captions[i]), qPrintable(name + QStringLiteral(": ") + captions[i]));
            const QChar letter = Mnemonic(captions[i]);
            // An English mnemonic is required only where the Japanese item had one.
            QVERIFY2(Mnemonic(before[i]).isNull() || !letter.isNull(), qPrintable(captions[i]));
            // A null letter, an item with no mnemonic, is never checked against the others.
            // Appending it below does not match a later real letter.
            QVERIFY2(letter.isNull() || !letters.contains(letter),
                     qPrintable(name + QStringLiteral(": ") + captions.join(QStringLiteral(" | "))));
            letters += letter;
            ++walked;
        }
    }
    // The walk must visit more than 40 items, so an empty menu map cannot pass.
    QVERIFY(walked > 40);
    // This also reaches actions that appear in no menu, and checks their tool and status tips as
    // well as their text.
    for (const QAction* action : english.findChildren<QAction*>()) {
        QVERIFY2(!HasJapanese(action->text()) && !HasJapanese(action->toolTip()) && !HasJapanese(action->statusTip()),
                 qPrintable(action->objectName()));
    }
    for (const QLabel* label : english.findChildren<QLabel*>()) {
        QVERIFY2(!HasJapanese(label->text()), qPrintable(label->text()));
    }
    // Column 1 of the ListView1 header must be English too.
    QVERIFY(!HasJapanese(Find<QTreeView>(&english, "ListView1")->model()->headerData(1, Qt::Horizontal).toString()));
}

// Window title, button texts, labels, group titles and tab captions are pooled and checked in one
// pass.
void InterfaceLanguageTest::optionsDialogIsEnglishThroughout() {
    UseInterfaceLanguage(InterfaceLanguage::English);
    TfrmOPTION dialog;
    QStringList texts{dialog.windowTitle()};
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        texts << button->text();
    }
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        texts << group->title();
    }
    const auto* pages = Find<QTabWidget>(&dialog, "PageControl1");
    for (int page = 0; page < pages->count(); ++page) {
        texts << pages->tabText(page);
    }
    for (const QString& text : texts) {
        QVERIFY2(!HasJapanese(text), qPrintable(text));
    }
    // A known control's English caption and mnemonic are checked exactly.
    QCOMPARE(Find<QAbstractButton>(&dialog, "optMyComputer")->text(), QStringLiteral("&Computer"));
}

// These buttons take their text from Qt's own translations rather than the program's. Using
// contains() tolerates any mnemonic or extra decoration Qt adds.
void InterfaceLanguageTest::qtButtonsFollowTheLanguage() {
    UseInterfaceLanguage(InterfaceLanguage::Japanese);
    QDialogButtonBox japanese(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    QVERIFY(japanese.button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("キャンセル")));
    QVERIFY(HasJapanese(japanese.button(QDialogButtonBox::Open)->text()));

    UseInterfaceLanguage(InterfaceLanguage::English);
    QDialogButtonBox english(QDialogButtonBox::Cancel);
    QVERIFY(english.button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("Cancel")));
}

QTEST_MAIN(InterfaceLanguageTest)
#include "interface_language_test.moc"
