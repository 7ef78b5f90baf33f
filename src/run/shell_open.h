// Opening a path in the desktop: a folder in the file manager, a file with its associated program.
#pragma once

#include <QString>

namespace quivet {

// A failure is not reported.
void OpenInDesktop(const QString& path);

} // namespace quivet
