// The pictures of the help guide and the AppStream data. With QUIVET_SCREENSHOTS set to a folder, the main
// window after a run over the sample and the options dialog are saved there in Japanese and English, with the
// light and a dark palette; without it the test only checks that both are drawn.
#include "gui_test_support.h"

#include "app/data_location.h"
#include "app/main_window.h"
#include "options/frm_option.h"
#include "options/page_scroller.h"
#include "run/results_model.h"
#include "temp_dir.h"
#include "widgets/shell_tree_view.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSplitter>
#include <QStyleFactory>
#include <QTreeView>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

namespace {

QPalette DarkPalette() {
    QPalette dark;
    const QColor window(0x2B, 0x2B, 0x2E);
    const QColor base(0x1E, 0x1E, 0x21);
    const QColor text(0xE6, 0xE6, 0xE6);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Highlight, QColor(0x3D, 0x7A, 0xD6));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    }
    return dark;
}

// Saves `widget` as NAME[-en][-dark].png in the folder of QUIVET_SCREENSHOTS, when it is set.
void Save(QWidget& widget, const QString& name, InterfaceLanguage language, bool dark) {
    const QImage picture = widget.grab().toImage();
    QVERIFY(!picture.isNull());
    const QString folder = qEnvironmentVariable("QUIVET_SCREENSHOTS");
    if (folder.isEmpty()) {
        return;
    }
    const QString file = name + (language == InterfaceLanguage::English ? QStringLiteral("-en") : QString()) +
                         (dark ? QStringLiteral("-dark") : QString()) + QStringLiteral(".png");
    QVERIFY(picture.save(QDir(folder).filePath(file)));
}

} // namespace

class ScreenshotsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
    void cleanup() {
        UseInterfaceLanguage(InterfaceLanguage::Japanese);
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
    void mainWindowAndOptions_data();
    void mainWindowAndOptions();
};

void ScreenshotsTest::mainWindowAndOptions_data() {
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::addColumn<bool>("dark");
    QTest::newRow("Japanese") << InterfaceLanguage::Japanese << false;
    QTest::newRow("English") << InterfaceLanguage::English << false;
    QTest::newRow("Japanese, dark") << InterfaceLanguage::Japanese << true;
    QTest::newRow("English, dark") << InterfaceLanguage::English << true;
}

void ScreenshotsTest::mainWindowAndOptions() {
    QFETCH(InterfaceLanguage, language);
    QFETCH(bool, dark);
    UseInterfaceLanguage(language);
    QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());

    TempDir dir;
    const std::string sample = CopySample(dir);
    TfrmQuivet window({Q(sample)});
    UseSampleOptions(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    // The tree shows just the way down to the folder of the run, the list its rows with one selected.
    window.findChild<QSplitter*>(QStringLiteral("Splitter1"))->setSizes({170, 400});
    TShellTreeView* tree = Tree(window);
    tree->collapseAll();
    QVERIFY(tree->SelectPath(Q(sample)));
    Find<QTreeView>(&window, "ListView1")->setCurrentIndex(Results(window)->index(1, 0));
    QTest::qWait(50);
    Save(window, QStringLiteral("main-window"), language, dark);

    TfrmOPTION dialog(&window);
    dialog.SetRootCaptions({Action(window, "actDesktop")->text(), Action(window, "actPersonal")->text(),
                            Action(window, "actMyComputer")->text(), Action(window, "actNetwork")->text(),
                            Action(window, "actFolderList")->text()});
    dialog.SetQuivetOption(window.CollectOptions());
    PlaceOnScreen(dialog, &window);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Save(dialog, QStringLiteral("options-root"), language, dark);
}

QTEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
