// The left part of the status bar: the busy indicator, the status text, and the hover hint in its place.
#pragma once

#include <QWidget>

class QLabel;

namespace quivet {

class BusyIndicator;

// Every part exists from the start and is only shown or hidden, so a hint shown while a run starts or ends
// never leaves two texts painted over each other (QStatusBar re-shows inserted widgets under its message).
class StatusLine : public QWidget {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    // The hint of the control under the pointer; an empty hint gives the status text its place back.
    void SetHint(const QString& hint);
    void SetBusy(bool on);
    bool IsBusy() const;
    // The label of the status text, for those that add to it (the result tree view's run time).
    QLabel* TextLabel() const { return _text; }

private:
    BusyIndicator* _busy;
    QLabel* _text;
    QLabel* _hint;
};

} // namespace quivet
