/*
 * Builds one pop-up menu shared by several lists and runs its five commands on a list. Attach
 * routes a list's context-menu request to OpenOn, which records that list as _target, enables each
 * item from AvailableListCommands and shows the menu; a chosen item then runs on _target. The
 * keyboard shortcuts are separate window-wide QShortcuts that run on whatever list _shownList
 * returns at the moment they fire. Menu items and keys both go through Run, which emits
 * ListChanged afterwards.
 */
#include "options/list_popup_menu.h"

#include "options/list_commands.h"

#include <QMenu>
#include <QShortcut>
#include <QTreeWidget>

namespace quivet {

TListPopupMenu::TListPopupMenu(QWidget* window, std::function<QTreeWidget*()> shownList)
    : QObject(window), _menu(new QMenu(window)), _shownList(std::move(shownList)) {
    _menu->setObjectName(QStringLiteral("PopupMenu2"));
    _check = AddItem(QStringLiteral("popupCheck"), tr("すべてチェック(&C)"), Command::CheckAll);
    _select = AddItem(QStringLiteral("popupSelect"), tr("すべて選択(&L)"), Command::SelectAll);
    _delete = AddItem(QStringLiteral("popupDel"), tr("リストから削除(&D)"), Command::Delete);
    _menu->addSeparator();
    _up = AddItem(QStringLiteral("popupUp"), tr("↑上に移動(&U)"), Command::MoveUp);
    _down = AddItem(QStringLiteral("popupDown"), tr("↓下に移動(&O)"), Command::MoveDown);

    // The menu items only show their keys; the keys themselves work window-wide on the list of the page
    // shown, whatever the menu offered when it was last opened.
    struct KeyedCommand {
        QAction* action;
        QKeySequence key;
        Command command;
    };
    // Check all gets no key; each of the other four items is given one here.
    const KeyedCommand keyed[] = {{_select, QKeySequence(Qt::CTRL | Qt::Key_A), Command::SelectAll},
                                  {_delete, QKeySequence(Qt::Key_Delete), Command::Delete},
                                  {_up, QKeySequence(Qt::CTRL | Qt::Key_Up), Command::MoveUp},
                                  {_down, QKeySequence(Qt::CTRL | Qt::Key_Down), Command::MoveDown}};
    for (const KeyedCommand& entry : keyed) {
        entry.action->setShortcut(entry.key);
        // With Qt::WidgetShortcut the item's own key only counts while the menu has focus, so
        // outside the menu the window's QShortcut added next handles the key.
        entry.action->setShortcutContext(Qt::WidgetShortcut);
        entry.action->setShortcutVisibleInContextMenu(true);
        AddShortcut(window, entry.key, entry.command);
    }
}

void TListPopupMenu::Attach(QTreeWidget* list) {
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& pos) { OpenOn(list, list->viewport()->mapToGlobal(pos)); });
}

QAction* TListPopupMenu::AddItem(const QString& objectName, const QString& caption, Command command) {
    QAction* action = _menu->addAction(caption);
    action->setObjectName(objectName);
    // Items act on _target, the list the menu was last opened on, not on the list shown when the
    // item is chosen.
    connect(action, &QAction::triggered, this, [this, command] { Run(command, _target); });
    return action;
}

void TListPopupMenu::AddShortcut(QWidget* window, const QKeySequence& key, Command command) {
    auto* shortcut = new QShortcut(key, window);
    // The shown list is asked for when the key fires; a nullptr answer makes Run do nothing.
    connect(shortcut, &QShortcut::activated, this, [this, command] { Run(command, _shownList()); });
}

void TListPopupMenu::OpenOn(QTreeWidget* list, const QPoint& globalPos) {
    // _target is set before popup because the items read it only later, when one is chosen.
    _target = list;
    const ListCommandAvailability available = AvailableListCommands(list);
    _check->setEnabled(available.checkAll);
    _select->setEnabled(available.selectAll);
    _delete->setEnabled(available.remove);
    _up->setEnabled(available.moveUp);
    _down->setEnabled(available.moveDown);
    _menu->popup(globalPos);
}

void TListPopupMenu::Run(Command command, QTreeWidget* list) {
    // A list that is switched off takes no commands, also not by its keys.
    if (list == nullptr || !list->isEnabled()) {
        return;
    }
    switch (command) {
    case Command::CheckAll:
        CheckAllEntries(list);
        break;
    case Command::SelectAll:
        SelectAllEntries(list);
        break;
    case Command::Delete:
        DeleteSelectedEntries(list);
        break;
    case Command::MoveUp:
        MoveSelectedEntries(list, MoveDirection::Up);
        break;
    case Command::MoveDown:
        MoveSelectedEntries(list, MoveDirection::Down);
        break;
    }
    // Emitted for every command that passed the check above, even when the command itself found
    // nothing to change.
    emit ListChanged(list);
}

} // namespace quivet
