// Opening a path in the desktop: a folder in the file manager, a file with its associated program.
#pragma once

#include <QString>

#include <functional>

namespace quivet {

// `failed` is called (perhaps later, from the event loop) when no program could open the item: the desktop's
// opener (xdg-open) reported that none is set up for it, or it could not be started.
void OpenInDesktop(const QString& path, std::function<void()> failed);

} // namespace quivet
