// What the main window looked like when it was closed: its geometry, the split between the folders and the
// results, and the widths of the results columns. Kept apart from the option settings files.
#pragma once

class QMainWindow;
class QSettings;

namespace quivet {

// The window as it was saved; a setting that is missing or unreadable leaves that part as it is.
void RestoreWindowState(QMainWindow& window, const QSettings& settings);
void SaveWindowState(const QMainWindow& window, QSettings& settings);

} // namespace quivet
