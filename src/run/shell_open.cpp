#include "run/shell_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace quivet {

void OpenInDesktop(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace quivet
