// Dialogs and file choosers placed so that they fit the screen, at any scale.
#pragma once

class QWidget;

namespace quivet {

// Gives `dialog` its preferred size, bounded by the available area of the screen `anchor` is on, centred on
// `anchor` (or the screen) and moved entirely inside that area: title bar and buttons stay reachable.
void PlaceOnScreen(QWidget& dialog, const QWidget* anchor);

} // namespace quivet
