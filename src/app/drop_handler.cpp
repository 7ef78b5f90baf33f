// Files dropped on the window: ".fl" files are loaded, anything else adds its folder to the folder list.
#include "app/main_window.h"

#include "settings/text_rules.h"
#include "widgets/qt_text.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <stdexcept>

namespace quivet {
namespace {

// Only local file URLs count, so a drag that carries just web links is refused. Each name is
// turned to native separators, the same form actAddFolderExecute passes to AddFolderToList.
QStringList LocalFiles(const QMimeData* data) {
    QStringList names;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            names.push_back(QDir::toNativeSeparators(url.toLocalFile()));
        }
    }
    return names;
}

} // namespace

// Without accepting here, the drop would never reach dropEvent. A drag with no local file is left
// unaccepted, so the pointer shows that it cannot be dropped.
void TfrmQuivet::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TfrmQuivet::dropEvent(QDropEvent* event) {
    const QStringList names = LocalFiles(event->mimeData());
    if (names.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    WMDropFiles(names);
}

void TfrmQuivet::WMDropFiles(const QStringList& names) {
    for (const QString& name : names) {
        // The test ignores letter case, so "Backup.FL" is loaded as a list too; every other name
        // is taken as a folder.
        if (EndsWithIgnoringCase(StdStr(name), ".fl")) {
            try {
                // Each list file is handled on its own: an error is shown and the loop goes on
                // with the remaining dropped names.
                LoadListFile(name);
            } catch (const std::exception& error) {
                ShowError(QString::fromStdString(error.what()));
            }
        } else {
            AddFolderToList(name);
        }
    }
    // The panel is shown after every drop. An option file sets _suppressFolderList, so this
    // trigger is swallowed once and the tree keeps the root that file chose.
    actFolderList->trigger();
}

} // namespace quivet
