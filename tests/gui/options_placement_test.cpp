// The options dialog on small and scaled screens: whole, inside the screen, buttons reachable; keyboard entry.
#include "gui_test_support.h"

#include "app/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

namespace {

// The options dialog as the window opens it, handed to `inspect` while it is shown; then cancelled.
void WithOptionsDialog(TfrmQuivet& window, const std::function<void(QDialog*)>& inspect) {
    // Set only inside an answer, so the check after the trigger fails when no dialog was ever
    // shown to `inspect`.
    bool inspected = false;
    // A window without stored options first offers to open a settings file: declined.
    AnswerNextModal([&](QWidget* first) {
        // The first modal is either the settings-file offer or the options dialog itself; a file
        // dialog is declined and a second answer is armed from inside the first, so it catches the
        // modal that follows.
        if (qobject_cast<QFileDialog*>(first) != nullptr) {
            static_cast<QDialog*>(first)->reject();
            AnswerNextModal([&](QWidget* dialog) {
                inspect(static_cast<QDialog*>(dialog));
                inspected = true;
                // Each path cancels the dialog after inspecting it, which ends its modal loop and
                // lets the trigger below return.
                static_cast<QDialog*>(dialog)->reject();
            });
        } else {
            inspect(static_cast<QDialog*>(first));
            inspected = true;
            static_cast<QDialog*>(first)->reject();
        }
    });
    // The check below relies on trigger() returning only after the queued answers have run.
    Action(window, "actOpenOptions")->trigger();
    // A failed QVERIFY returns from this helper only; the failure is still recorded against the
    // running test function.
    QVERIFY(inspected);
}

} // namespace

class OptionsPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void dialogFitsTheScreen_data();
    void dialogFitsTheScreen();
    void keyboardEntersOnTheCheckedRootAndTurnsPagesFromAnywhere();
};

// The screen name picks one of the offscreen screens set up in main; logicalSize is the available
// size the test expects there, and windowOffset is measured from that area's top-left corner.
void OptionsPlacementTest::dialogFitsTheScreen_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("logicalSize");
    QTest::addColumn<QPoint>("windowOffset");
    const QString small = QStringLiteral("small");
    const QString scaled = QStringLiteral("scaled");
    QTest::newRow("1280x720 at 100 %, window at the top") << small << QSize(1280, 720) << QPoint(100, 0);
    // With the window placed 500 down a 720-high screen, the dialog must still end up wholly
    // inside the screen.
    QTest::newRow("1280x720 at 100 %, window low on the screen") << small << QSize(1280, 720) << QPoint(600, 500);
    // The 1920 x 1080 screen at 200 % is expected to give half its pixels as logical size: 1920 /
    // 2 = 960 and 1080 / 2 = 540.
    QTest::newRow("1920x1080 at 200 %") << scaled << QSize(960, 540) << QPoint(20, 10);
}

void OptionsPlacementTest::dialogFitsTheScreen() {
    QFETCH(QString, screen);
    QFETCH(QSize, logicalSize);
    QFETCH(QPoint, windowOffset);
    QScreen* target = nullptr;
    // Keeps the last screen whose name matches; target stays null when none does, which the check
    // below reports.
    for (QScreen* candidate : QGuiApplication::screens()) {
        target = candidate->name() == screen ? candidate : target;
    }
    QVERIFY(target != nullptr);
    const QRect available = target->availableGeometry();
    // Confirms that the offscreen configuration took effect before any placement is judged.
    QCOMPARE(available.size(), logicalSize);

    TfrmQuivet window;
    // The screen is set before the move and show, so the offset applies to the target screen's
    // coordinates.
    window.setScreen(target);
    window.move(available.topLeft() + windowOffset);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WithOptionsDialog(window, [&](QDialog* dialog) {
        // frameGeometry includes the window frame, so the whole dialog must lie within the
        // available area; on failure the message gives its position and size.
        QVERIFY2(available.contains(dialog->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                             .arg(dialog->frameGeometry().x())
                                                                             .arg(dialog->frameGeometry().y())
                                                                             .arg(dialog->frameGeometry().width())
                                                                             .arg(dialog->frameGeometry().height())));
        for (const char* name : {"cmdOK", "cmdCancel"}) {
            auto* button = Find<QPushButton>(dialog, name);
            QVERIFY(button->isVisible());
            // The button's rectangle in dialog coordinates: its top-left mapped into the dialog,
            // with its own size.
            const QRect shown(button->mapTo(dialog, QPoint(0, 0)), button->size());
            // Each button must lie wholly within the dialog's client area, so none is cut off
            // where it cannot be reached.
            QVERIFY2(dialog->rect().contains(shown), name);
        }
    });
}

void OptionsPlacementTest::keyboardEntersOnTheCheckedRootAndTurnsPagesFromAnywhere() {
    TfrmQuivet window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WithOptionsDialog(window, [](QDialog* dialog) {
        // The dialog is made active and waited for, so focusWidget() and the key clicks below
        // reach it.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The window starts on the computer, so its option is the checked one.
        auto* checked = Find<QRadioButton>(dialog, "optMyComputer");
        QVERIFY(checked->isChecked());
        // Keyboard entry starts on the checked radio button rather than on the first control.
        QCOMPARE(dialog->focusWidget(), checked);

        auto* pages = Find<QTabWidget>(dialog, "PageControl1");
        QCOMPARE(pages->currentIndex(), 0);
        // Ctrl+Tab goes to the OK button, not to the tab widget, yet the pages still turn from 0
        // to 1; from the radio button they turn from 1 to 2.
        QTest::keyClick(Find<QPushButton>(dialog, "cmdOK"), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 1);
        QTest::keyClick(checked, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 2);
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so both are sent; from
        // Cancel the pages turn back from 2 to 1.
        QTest::keyClick(Find<QPushButton>(dialog, "cmdCancel"), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pages->currentIndex(), 1);
    });
}

// Two offscreen screens side by side: 1280 x 720 at scale 1, and 1920 x 1080 at scale 2.
int main(int argc, char** argv) {
    // The temporary file holds the screen configuration and is removed only when this object is
    // destroyed at the end of main, after the application has read it.
    QTemporaryFile screens;
    if (!screens.open()) {
        return 1;
    }
    // Pixel geometry for each screen; the test expects logicalDpi 192 over a base of 96 to make
    // the second screen's logical size 960 x 540.
    screens.write(R"({"screens": [
        {"name": "small", "x": 0, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96},
        {"name": "scaled", "x": 1280, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 192,
         "logicalBaseDpi": 96}]})");
    // Closing flushes the written JSON to disk before the platform plugin reads the file.
    screens.close();
    // Must be set before QApplication is constructed, because the platform plugin and its
    // configuration file are chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    OptionsPlacementTest test;
    // qExec runs the private slots in order, feeding each test from its _data slot.
    return QTest::qExec(&test, argc, argv);
}

#include "options_placement_test.moc"
