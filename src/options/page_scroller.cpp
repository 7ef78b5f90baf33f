#include "options/page_scroller.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace quivet {
namespace {

// Enough of a page to see what it is about; the rest scrolls.
constexpr QSize kMinimumPage(160, 120);

} // namespace

PageScroller::PageScroller(QWidget* page, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(page);
    // The page keeps the dialog's own background, not the base colour of a scrolled view.
    viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
}

QSize PageScroller::sizeHint() const {
    // QScrollArea caps its hint at a few dozen lines; a page asks for all it holds.
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
}

QSize PageScroller::minimumSizeHint() const {
    return kMinimumPage;
}

} // namespace quivet
