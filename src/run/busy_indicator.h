// The progress picture of a run: a 16 x 16 spinner of eight frames in the status bar.
#pragma once

#include <QTimer>
#include <QWidget>

namespace quivet {

class BusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit BusyIndicator(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {16, 16}; }
    int Frame() const { return _frame; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer _timer;
    int _frame = 0;
};

} // namespace quivet
