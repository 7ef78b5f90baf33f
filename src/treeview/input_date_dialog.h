// InputDate: the small modal window in which a date and time for manual stamping is typed in.
#pragma once

#include "vocabulary/date_time.h"

#include <QDialog>

class QDateEdit;
class QTimeEdit;
class QWidget;

namespace quivet {

class TInputDateDialog : public QDialog {
    Q_OBJECT

public:
    // `kind` is "更新" (last-write time) or "作成" (creation time).
    TInputDateDialog(QWidget* owner, const QString& kind, TDateTime value);
    // The picked date with the picked time of day, whole seconds.
    TDateTime Value() const;

private:
    QDateEdit* _date = nullptr;
    QTimeEdit* _time = nullptr;
};

// Shows the dialog modally over `owner`; true and the new value in `value` on OK, false on any other close.
bool InputDate(QWidget* owner, const QString& kind, TDateTime& value);

} // namespace quivet
