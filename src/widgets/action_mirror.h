// Menu items that show another action (caption, icon, state) but run a command of their own.
#pragma once

#include <QAction>
#include <QString>

#include <functional>

class QToolButton;

namespace quivet {

// A menu item named `objectName` that follows `source`: its caption (unless `caption` is given), icon,
// enabled, visible and checked state. Choosing it runs `command`, or executes `source` when none is given.
QAction* MirrorAction(QAction* source, const QString& objectName, QObject* parent, std::function<void()> command = {},
                      const QString& caption = {});

// The button carries `action` from now on (its caption, icon and command), and no longer the one before.
void ShowOnButton(QToolButton* button, QAction* action);

// The caption up to its first "(": what a tool button shows for an action ("最新のファイルに合わせる").
QString ButtonCaption(const QString& caption);

} // namespace quivet
