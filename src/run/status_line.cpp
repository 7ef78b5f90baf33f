/*
 * Builds the status line's three parts once and afterwards only shows or hides them; the hint
 * label takes the text label's place while a hint is set.
 */
#include "run/status_line.h"

#include "run/busy_indicator.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quivet {
namespace {

QLabel* MakeLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    // With the horizontal policy ignored, a long text does not make the label ask for more width.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

StatusLine::StatusLine(QWidget* parent)
    : QWidget(parent), _busy(new BusyIndicator(this)), _text(MakeLabel(QStringLiteral("StatusText"), this)),
      _hint(MakeLabel(QStringLiteral("StatusHint"), this)) {
    setObjectName(QStringLiteral("StatusLine"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_busy);
    layout->addWidget(_text, 1);
    layout->addWidget(_hint, 1);
    _busy->hide();
    _hint->hide();
}

QString StatusLine::Text() const {
    return _text->text();
}

void StatusLine::SetText(const QString& text) {
    _text->setText(text);
}

void StatusLine::SetHint(const QString& hint) {
    _hint->setText(hint);
    _hint->setVisible(!hint.isEmpty());
    // Exactly one of the two labels is visible; an empty hint brings the status text back.
    _text->setVisible(hint.isEmpty());
}

void StatusLine::SetBusy(bool on) {
    _busy->setVisible(on);
}

bool StatusLine::IsBusy() const {
    // Uses isHidden rather than isVisible, so the answer does not depend on whether the window is
    // shown.
    return !_busy->isHidden();
}

} // namespace quivet
