/*
 * Builds actions that copy another action's look and state, and keeps them in step through the
 * source's changed and toggled signals. It also puts actions and their captions on tool buttons.
 * When a mirror is triggered, it first takes back the source's check state and then runs its own
 * command or triggers the source.
 */
#include "widgets/action_mirror.h"

#include <QToolButton>

namespace quivet {
namespace {

void Follow(QAction* mirror, const QAction* source, bool ownCaption) {
    // A given caption stays as it is; otherwise each change of the source copies its text again.
    if (!ownCaption) {
        mirror->setText(source->text());
    }
    mirror->setIcon(source->icon());
    mirror->setEnabled(source->isEnabled());
    mirror->setVisible(source->isVisible());
    mirror->setCheckable(source->isCheckable());
    mirror->setChecked(source->isChecked());
    mirror->setStatusTip(source->statusTip());
}

} // namespace

QAction* MirrorAction(QAction* source, const QString& objectName, QObject* parent, std::function<void()> command,
                      const QString& caption) {
    auto* mirror = new QAction(parent);
    mirror->setObjectName(objectName);
    const bool ownCaption = !caption.isEmpty();
    if (ownCaption) {
        mirror->setText(caption);
    }
    Follow(mirror, source, ownCaption);
    QObject::connect(source, &QAction::changed, mirror, [=] { Follow(mirror, source, ownCaption); });
    QObject::connect(source, &QAction::toggled, mirror, [=] { Follow(mirror, source, ownCaption); });
    QObject::connect(mirror, &QAction::triggered, source, [=] {
        // The mirror toggled itself on the click; the source decides what the check mark becomes.
        mirror->setChecked(source->isChecked());
        if (command) {
            command();
        } else {
            source->trigger();
        }
    });
    return mirror;
}

void ShowOnButton(QToolButton* button, QAction* action) {
    // Only a different previous action is removed, so setting the same action again keeps it.
    if (QAction* old = button->defaultAction(); old != nullptr && old != action) {
        button->removeAction(old);
    }
    button->setDefaultAction(action);
}

QString ButtonCaption(const QString& caption) {
    // "開始(&S)" shows as "開始"; an English "&Start" as "Start" ("&&" stays one "&").
    const qsizetype bracket = caption.indexOf(QLatin1Char('('));
    QString shown = bracket < 0 ? caption : caption.left(bracket);
    // After each removal the search starts one place past the removed one, which skips the
    // character that moved into that place, so "A&&B" becomes "A&B".
    for (qsizetype at = shown.indexOf(QLatin1Char('&')); at >= 0 && at < shown.size();
         at = shown.indexOf(QLatin1Char('&'), at + 1)) {
        shown.remove(at, 1);
    }
    return shown;
}

} // namespace quivet
