// A page of a tabbed dialog that scrolls when the screen is too small for it, and otherwise asks for its
// whole size, so the dialog is laid out as large as its pages need.
#pragma once

#include "widgets/screen_fit.h"

#include <QScrollArea>

namespace quivet {

class PageScroller : public QScrollArea {
    Q_OBJECT

public:
    explicit PageScroller(QWidget* page, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace quivet
