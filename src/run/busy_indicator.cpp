/*
 * A 16-pixel spinner of eight dots on a circle; a timer advances the current frame every 100 ms
 * and repaints, running only while the widget is shown.
 */
#include "run/busy_indicator.h"

#include <QPainter>

namespace quivet {
namespace {
constexpr int kFrames = 8;
}

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProgressPicture"));
    setFixedSize(16, 16);
    setAttribute(Qt::WA_TranslucentBackground);
    _timer.setInterval(100);
    connect(&_timer, &QTimer::timeout, this, [this] {
        _frame = (_frame + 1) % kFrames;
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centring at (8, 8) lets every dot be drawn at the top and rotated into place.
    painter.translate(8, 8);
    const QColor base = palette().color(QPalette::WindowText);
    for (int i = 0; i < kFrames; ++i) {
        // The dot of the current frame is darkest; the trail behind it fades.
        const int age = (_frame - i + kFrames) % kFrames;
        QColor colour = base;
        // At frame 3, dot 3 has age 0 and alpha 1, while dot 4 has age 7 and alpha 0.125.
        colour.setAlphaF(1.0 - age / static_cast<double>(kFrames));
        painter.save();
        painter.rotate(i * 360.0 / kFrames);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(-1.5, -7, 3, 3));
        painter.restore();
    }
}

void BusyIndicator::showEvent(QShowEvent*) {
    _timer.start();
}

void BusyIndicator::hideEvent(QHideEvent*) {
    _timer.stop();
}

} // namespace quivet
