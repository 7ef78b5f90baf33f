/*
 * Sizes a dialog and moves it so that the dialog and its window frame lie inside the available
 * area of the anchor's screen, or of the primary screen when there is no anchor. It is centred on
 * the anchor while the anchor is shown, and otherwise on that area.
 */
#include "widgets/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quivet {

void PlaceOnScreen(QWidget& dialog, const QWidget* anchor) {
    // With no anchor the primary screen is used; with no screen at all the dialog is left as it
    // is.
    const QScreen* screen = anchor != nullptr ? anchor->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    // The window manager's frame is not known before the first showing; leave room for a usual title bar.
    const QMargins frame = dialog.isVisible() ? QMargins(dialog.geometry().left() - dialog.frameGeometry().left(),
                                                         dialog.geometry().top() - dialog.frameGeometry().top(),
                                                         dialog.frameGeometry().right() - dialog.geometry().right(),
                                                         dialog.frameGeometry().bottom() - dialog.geometry().bottom())
                                              : QMargins(4, 32, 4, 4);
    // The area the dialog without its frame may take: a 1920 x 1040 area with the default margins
    // leaves 1912 x 1004, starting at (4, 32).
    const QRect room = available.marginsRemoved(frame);
    // The cap comes last, so a minimum size larger than the room is shrunk to fit.
    const QSize size = dialog.sizeHint().expandedTo(dialog.minimumSizeHint()).boundedTo(room.size());
    dialog.resize(size);
    const QPoint centre = anchor != nullptr && anchor->isVisible() ? anchor->frameGeometry().center() : room.center();
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(centre);
    // The upper bound is raised to the lower one when the dialog fills the room, because
    // std::clamp needs lo <= hi.
    placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - size.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - size.height() + 1)));
    // move() positions the frame, so the frame's left and top margins are taken off.
    dialog.move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

} // namespace quivet
