#include "run/shell_open.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace quivet {

void OpenInDesktop(const QString& path, std::function<void()> failed) {
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // xdg-open tells by its exit status whether a program took the item (QDesktopServices only says whether it
    // could start xdg-open). It is waited for off to the side: a program it starts in its place may run long.
    if (const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open")); !opener.isEmpty()) {
        auto* process = new QProcess;
        process->setProgram(opener);
        process->setArguments({path});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process,
                         [process, failed](int status, QProcess::ExitStatus how) {
                             if ((how != QProcess::NormalExit || status != 0) && failed) {
                                 failed();
                             }
                             process->deleteLater();
                         });
        QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                if (failed) {
                    failed();
                }
                process->deleteLater();
            }
        });
        process->start();
        return;
    }
#endif
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)) && failed) {
        failed();
    }
}

} // namespace quivet
