// Manual date stamping: the six date-rule actions of the window, the typed-in dates and their hand-over to a run.
#include "treeview/vst_utils.h"

#include "engine/quivet.h"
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
namespace {

constexpr const char* kHintPattern = "yyyy/MM/dd HH:mm:ss";

// The typed-in date kept as the action's hint.
TDateTime HintValue(const QAction* manual) {
    return FromQDateTime(QDateTime::fromString(manual->statusTip(), QString::fromLatin1(kHintPattern)));
}

} // namespace

void TVSTUtils::TakeOverDateActions() {
    const auto action = [this](const char* name) { return frm->findChild<QAction*>(QString::fromLatin1(name)); };
    actNDate = action("actNDate");
    actUDate = action("actUDate");
    actCDate = action("actCDate");
    actODate = action("actODate");
    actUdt = action("actUdt");
    actCdt = action("actCdt");
    ToolButton6 = frm->findChild<QToolButton*>(QStringLiteral("ToolButton6"));
    ToolButton7 = frm->findChild<QToolButton*>(QStringLiteral("ToolButton7"));
    for (QAction* rule : {actNDate, actUDate, actCDate, actODate}) {
        // One handler for the six rules replaces the ones the window gave the first four.
        QObject::disconnect(rule, &QAction::triggered, frm, nullptr);
    }
    for (QAction* manual : {actUdt, actCdt}) {
        manual->setCheckable(true);
        manual->setEnabled(true);
    }
    for (QAction* rule : {actNDate, actUDate, actUdt, actCDate, actODate, actCdt}) {
        connect(rule, &QAction::triggered, this, [this, rule] { actDateExecute(rule); });
    }
}

TDateTime TVSTUtils::StartingValue(QAction* manual, bool lastWrite) const {
    if (!manual->statusTip().isEmpty()) {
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
        if (sender->isChecked()) {
            (sender == newest ? oldest : newest)->setChecked(false);
            manual->setChecked(false);
        }
    } else {
        const bool wasChecked = !manual->isChecked();
        manual->setChecked(wasChecked);
        TDateTime value = StartingValue(manual, lastWrite);
        if (InputDate(frm, lastWrite ? tr("更新") : tr("作成"), value)) {
            const QString hint = QString::fromLatin1(FormatDateTimeText(value));
            manual->setChecked(true);
            manual->setStatusTip(hint);
            manual->setToolTip(hint);
            manual->setText((lastWrite ? tr("%1 に合わせる(&H)") : tr("%1 に合わせる(&S)")).arg(hint));
            manual->setIconText(ButtonCaption(manual->text()));
            newest->setChecked(false);
            oldest->setChecked(false);
        } else if (wasChecked) {
            manual->setChecked(false); // the typed time is no longer in force; its value is offered again
        }
    }
    if (button != nullptr && (sender != manual || manual->isChecked())) {
        ShowOnButton(button, sender);
    }
}

void TVSTUtils::ApplyManualStamping(TQuivet& engine) const {
    engine.StampAllUpdate = actUdt->isChecked();
    if (actUdt->isChecked()) {
        // Every item gets the typed time: archives and dates in names are not consulted.
        engine.ZipLzh = false;
        engine.QuivetOption.StampDateFile = false;
        engine.KoshinDt = 2;
        engine.StampUpdateTime = HintValue(actUdt);
    }
    engine.StampAllCreate = actCdt->isChecked();
    if (actCdt->isChecked()) {
        engine.SakuseDt = 2;
        engine.StampCreateTime = HintValue(actCdt);
    }
}

} // namespace quivet
