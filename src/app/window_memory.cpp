/*
 * Saves and restores the main window's geometry, its splitter state and the results header state
 * in QSettings under three keys. The splitter and the results list are found by object name, so a
 * widget that cannot be found just skips its part in both directions. Saving syncs the settings at
 * once.
 */
#include "app/window_memory.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>
#include <QTreeView>

namespace quivet {
namespace {

const QString kGeometry = QStringLiteral("MainWindow/Geometry");
const QString kSplitter = QStringLiteral("MainWindow/Splitter");
const QString kColumns = QStringLiteral("MainWindow/ResultColumns");

// findChild by object name; null when no child has that name.
QSplitter* Splitter(const QMainWindow& window) {
    return window.findChild<QSplitter*>(QStringLiteral("Splitter1"));
}

QHeaderView* ResultsHeader(const QMainWindow& window) {
    const auto* list = window.findChild<QTreeView*>(QStringLiteral("ListView1"));
    // A missing list gives a null header, which both callers skip.
    return list != nullptr ? list->header() : nullptr;
}

} // namespace

void RestoreWindowState(QMainWindow& window, const QSettings& settings) {
    window.restoreGeometry(settings.value(kGeometry).toByteArray());
    if (QSplitter* splitter = Splitter(window)) {
        splitter->restoreState(settings.value(kSplitter).toByteArray());
    }
    if (QHeaderView* header = ResultsHeader(window)) {
        header->restoreState(settings.value(kColumns).toByteArray());
    }
}

void SaveWindowState(const QMainWindow& window, QSettings& settings) {
    settings.setValue(kGeometry, window.saveGeometry());
    if (const QSplitter* splitter = Splitter(window)) {
        settings.setValue(kSplitter, splitter->saveState());
    }
    if (const QHeaderView* header = ResultsHeader(window)) {
        settings.setValue(kColumns, header->saveState());
    }
    // Writes the settings out now rather than waiting for QSettings to do so later.
    settings.sync();
}

} // namespace quivet
