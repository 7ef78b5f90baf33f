// A page of a tabbed dialog that scrolls when the screen is too small for it, and otherwise asks for its
// whole size, so the dialog is laid out as large as its pages need.
#pragma once

#include <QScrollArea>

namespace quivet {

class PageScroller : public QScrollArea {
    Q_OBJECT

public:
    explicit PageScroller(QWidget* page, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// Gives `dialog` its preferred size, bounded by the available area of the screen `anchor` is on, centred on
// `anchor` (or the screen) and moved entirely inside that area: title bar and buttons stay reachable.
void PlaceOnScreen(QWidget& dialog, const QWidget* anchor);

} // namespace quivet
