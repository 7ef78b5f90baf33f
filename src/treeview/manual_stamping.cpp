// Manual date stamping: the six date-rule actions of the window, the typed-in dates and their hand-over to a run.
#include "treeview/vst_utils.h"

#include "treeview/folder_times.h"
#include "treeview/input_date_dialog.h"
#include "treeview/qt_date_time.h"
#include "widgets/action_mirror.h"
#include "widgets/qt_text.h"
#include "widgets/shell_tree_view.h"

#include <QAction>
#include <QMainWindow>
#include <QToolButton>

namespace quivet {
// The stored value for the manual action's kind: actUdt selects last-write, and any other action
// selects creation. A zero date is returned when nothing has been typed yet.
TDateTime TVSTUtils::HintValue(const QAction* manual) const {
    const std::optional<TDateTime>& typed = manual == actUdt ? _typedUpdate : _typedCreate;
    return typed.value_or(TDateTime{});
}

std::optional<TDateTime> TVSTUtils::TypedDate(bool lastWrite) const {
    const QAction* manual = lastWrite ? actUdt : actCdt;
    // A typed date counts only while its manual action is checked; the stored value itself stays
    // after unchecking.
    return manual->isChecked() ? std::optional<TDateTime>(HintValue(manual)) : std::nullopt;
}

void TVSTUtils::TakeOverDateActions() {
    for (QAction* manual : {actUdt, actCdt}) {
        manual->setCheckable(true);
        manual->setEnabled(true);
    }
    for (QAction* rule : {actNDate, actUDate, actUdt, actCDate, actODate, actCdt}) {
        // All six actions share one handler, which works out from the sender which kind and which
        // of its three rules was triggered.
        connect(rule, &QAction::triggered, this, [this, rule] { actDateExecute(rule); });
    }
}

TDateTime TVSTUtils::StartingValue(QAction* manual, bool lastWrite) const {
    // A date typed before is offered again. Otherwise the folder times of stv's path are used, or
    // now when there is no stv.
    if ((manual == actUdt ? _typedUpdate : _typedCreate).has_value()) {
        return HintValue(manual);
    }
    const TDateTime now = FromQDateTime(QDateTime::currentDateTime());
    if (stv == nullptr) {
        return now;
    }
    const FolderTimes times = GetFolderTimes(StdStr(stv->Path()), now);
    return lastWrite ? times.lastWrite : times.creation;
}

void TVSTUtils::actDateExecute(QAction* sender) {
    const bool lastWrite = sender == actNDate || sender == actUDate || sender == actUdt;
    QAction* newest = lastWrite ? actNDate : actCDate;
    QAction* oldest = lastWrite ? actUDate : actODate;
    QAction* manual = lastWrite ? actUdt : actCdt;
    QToolButton* button = lastWrite ? ToolButton6 : ToolButton7;

    // Qt has toggled the checkable action on the click already.
    if (sender != manual) {
        // Checking newest or oldest unchecks the other two rules of its kind. Unchecking one
        // leaves the rest alone, so no rule may be checked.
        if (sender->isChecked()) {
            (sender == newest ? oldest : newest)->setChecked(false);
            manual->setChecked(false);
        }
    } else {
        // Qt has already flipped the checked state, so its inverse is the state before the click,
        // and it is put back until the dialog decides.
        const bool wasChecked = !manual->isChecked();
        manual->setChecked(wasChecked);
        TDateTime value = StartingValue(manual, lastWrite);
        if (InputDate(frm, lastWrite ? tr("更新") : tr("作成"), value)) {
            const QString hint = QString::fromLatin1(FormatDateTimeText(value));
            manual->setChecked(true);
            (manual == actUdt ? _typedUpdate : _typedCreate) = value;
            manual->setStatusTip(hint); // shown, never read back
            manual->setToolTip(hint);
            manual->setText((lastWrite ? tr("%1 に合わせる(&H)") : tr("%1 に合わせる(&S)")).arg(hint));
            manual->setIconText(ButtonCaption(manual->text()));
            newest->setChecked(false);
            oldest->setChecked(false);
        } else if (wasChecked) {
            manual->setChecked(false); // the typed time is no longer in force; its value is offered again
        }
    }
    // The tool button shows the triggered rule, except when the manual dialog was cancelled, which
    // always leaves the manual action unchecked.
    if (button != nullptr && (sender != manual || manual->isChecked())) {
        ShowOnButton(button, sender);
    }
}

// Only checked manual actions set a fixed time on the request; otherwise those fields are left as
// they are.
void TVSTUtils::ApplyManualStamping(RunRequest& request) const {
    if (actUdt->isChecked()) {
        request.fixedLastWrite = HintValue(actUdt);
    }
    if (actCdt->isChecked()) {
        request.fixedCreation = HintValue(actCdt);
    }
}

} // namespace quivet
