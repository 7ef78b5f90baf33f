/*
 * Builds a fixed-size tool dialog with a note, a date picker, a time picker, OK and Cancel, all
 * placed at absolute coordinates. InputDate centres the dialog over its owner and runs it modally.
 * On OK it reads the picked date and time back as an engine date into the caller's value.
 */
#include "treeview/input_date_dialog.h"

#include "treeview/qt_date_time.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

#include <algorithm>

namespace quivet {
namespace {

// Placed by left, top, right and bottom, as the window's fixed layout gives them.
template <typename T> T* Place(T* control, const char* name, int left, int top, int right, int bottom) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, right - left, bottom - top);
    return control;
}

} // namespace

TInputDateDialog::TInputDateDialog(QWidget* owner, const QString& kind, TDateTime value)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmInputDate"));
    setWindowTitle(tr("%1日時を入力してください。").arg(kind));
    setFixedSize(320, 112);
    if (owner != nullptr) {
        setFont(owner->font());
    }
    auto* note = Place(new QLabel(tr("※フォルダ配下のファイルの%1日時も変更されます。").arg(kind), this), "lblNote", 0,
                       0, 320, 32);
    note->setAlignment(Qt::AlignCenter);

    const QDateTime start = ToQDateTime(value);
    _date = new QDateEdit(this);
    _date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // Dates before 1980 cannot be picked in the date editor.
    _date->setMinimumDate(QDate(1980, 1, 1));
    _date->setCalendarPopup(true);
    _date->setDate(start.date());
    _time = new QTimeEdit(this);
    _time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    _time->setTime(start.time());
    // The pickers' places (72-160 and 168-249), widened about their middle where the font needs more room.
    const int dateWidth = std::max(88, _date->sizeHint().width());
    const int timeWidth = std::max(81, _time->sizeHint().width());
    // With the minimum widths the centred left is (320 - 88 - 8 - 81) / 2 = 71, which min keeps.
    // Wider pickers shift the pair further left: widths 120 and 100 give (320 - 228) / 2 = 46.
    const int left = std::min(72, (320 - dateWidth - 8 - timeWidth) / 2);
    Place(_date, "dtpDate", left, 32, left + dateWidth, 57);
    Place(_time, "dtpTime", left + dateWidth + 8, 32, left + dateWidth + 8 + timeWidth, 57);

    auto* ok = Place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", 72, 72, 153, 97);
    auto* cancel = Place(new QPushButton(tr("キャンセル"), this), "cmdCancel", 168, 72, 249, 97);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TDateTime TInputDateDialog::Value() const {
    const QTime time = _time->time();
    // Rebuilding the QTime from hour, minute and second drops any milliseconds the picker holds.
    return FromQDateTime(QDateTime(_date->date(), QTime(time.hour(), time.minute(), time.second())));
}

bool InputDate(QWidget* owner, const QString& kind, TDateTime& value) {
    TInputDateDialog dialog(owner, kind, value);
    if (owner != nullptr) {
        // The dialog is centred on the owner's geometry; without an owner Qt chooses where it
        // appears.
        dialog.move(owner->geometry().center() - dialog.rect().center());
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    value = dialog.Value();
    return true;
}

} // namespace quivet
