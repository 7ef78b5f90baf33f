// The main window on a small screen at twice the scale (1280×720 pixels at 2×, 640×360 logical pixels): it opens
// inside the screen's free area with the results list and the status bar in view.
#include "gui_test_support.h"

#include "app/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QStatusBar>
#include <QTreeView>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

class WindowFitTest : public QObject {
    Q_OBJECT

private slots:
    void windowFitsA1280By720ScreenAt2x();
};

void WindowFitTest::windowFitsA1280By720ScreenAt2x() {
    TfrmQuivet window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    QCOMPARE(window.screen()->devicePixelRatio(), 2.0);
    QCOMPARE(available.size(), QSize(640, 360));
    QVERIFY2(available.contains(window.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                        .arg(window.frameGeometry().x())
                                                                        .arg(window.frameGeometry().y())
                                                                        .arg(window.frameGeometry().width())
                                                                        .arg(window.frameGeometry().height())));
    // The list and the status bar are inside the window, each with room to be read.
    auto* list = Find<QTreeView>(&window, "ListView1");
    const QRect listArea(list->mapTo(&window, QPoint(0, 0)), list->size());
    QVERIFY(window.rect().contains(listArea));
    QVERIFY(list->height() >= 3 * list->fontMetrics().height());
    QVERIFY(window.rect().contains(window.statusBar()->geometry()));
    QVERIFY(window.statusBar()->isVisible());
}

int main(int argc, char** argv) {
    // The offscreen platform with one 1280×720 screen and no window frame, at twice the scale.
    const QString config = QDir::temp().filePath(QStringLiteral("quivet-window-fit-screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(R"({"windowFrameMargins": false, "screens": [{"name": "small", "x": 0, "y": 0,
            "width": 1280, "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0) {
        return 1;
    }
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toUtf8());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    WindowFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_fit_test.moc"
