// Program start: the application titled "Quivet", the main window with the command line, the message loop.
#include "app/data_location.h"
#include "app/headless_start.h"
#include "app/main_window.h"
#include "app/window_memory.h"
#include "launch/exit_status.h"

#include <QApplication>
#include <QSettings>

#include <cstdio>

int main(int argc, char** argv) {
    const quivet::DisplayDecision display = quivet::DecideDisplay(argc, argv);
    if (display == quivet::DisplayDecision::Refuse) {
        std::fputs(quivet::kNoDisplayMessage, stderr);
        return quivet::kExitUsage;
    }
    if (display == quivet::DisplayDecision::Offscreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quivet"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quivet"));
    QApplication::setApplicationVersion(QStringLiteral(QUIVET_VERSION));
    // Lets the desktop match the window to its menu entry and icon (Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(QUIVET_APP_ID));
    quivet::UseInterfaceLanguage(quivet::SystemInterfaceLanguage());

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    quivet::TfrmQuivet window(arguments);
    // For tests of the desktop's actions (tests/gui/desktop_actions_test.cpp): say which folder and mode the
    // window opened in, and end before it is shown.
    if (qEnvironmentVariableIsSet("QUIVET_REPORT_START")) {
        const quivet::TQuivetOption opened = window.CollectOptions();
        std::printf("folder=%s\nmode=%s\n", opened.SelectedFolder.c_str(), opened.SimulationMode ? "trial" : "real");
        return 0;
    }
    // An unattended run that cannot start must end the program: no one may be there to close the window.
    if (!window.UnattendedStartError().isEmpty()) {
        std::fprintf(stderr, "quivet: the unattended run did not start: %s\n",
                     window.UnattendedStartError().toLocal8Bit().constData());
        return quivet::kExitUsage;
    }
    if (display == quivet::DisplayDecision::Offscreen && !window.IsRunning()) {
        // No one could ever close an invisible window that has nothing to do.
        std::fputs("quivet: the unattended run did not start: no existing folder is selected.\n", stderr);
        return quivet::kExitUsage;
    }
    // The window comes back as it was left; an invisible unattended run neither reads nor changes that.
    QSettings memory(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quivet"), QStringLiteral("window"));
    if (display != quivet::DisplayDecision::Offscreen) {
        quivet::RestoreWindowState(window, memory);
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &window,
                         [&window, &memory] { quivet::SaveWindowState(window, memory); });
    }
    window.show();
    return QApplication::exec();
}
