/*
 * Carries out the pop-up menu's commands on a check list's top-level items and reports which of
 * them apply. A move takes every item out and puts the same item objects back in the order
 * MovedOrder gives, so nothing is rebuilt. A delete frees the selected items.
 */
#include "options/list_commands.h"

#include "options/check_list.h"

#include <QTreeWidget>

#include <algorithm>

namespace quivet {

void CheckAllEntries(QTreeWidget* list) {
    // A first pass picks the direction: one unchecked entry among three makes all three checked,
    // and only an all-checked list is unchecked.
    bool anyUnchecked = false;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        anyUnchecked = anyUnchecked || list->topLevelItem(row)->checkState(0) != Qt::Checked;
    }
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        list->topLevelItem(row)->setCheckState(0, anyUnchecked ? Qt::Checked : Qt::Unchecked);
    }
}

void SelectAllEntries(QTreeWidget* list) {
    list->selectAll();
}

void DeleteSelectedEntries(QTreeWidget* list) {
    // From the bottom up, so that the rows still to delete keep their numbers.
    const std::vector<int> rows = SelectedRows(list);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        delete list->takeTopLevelItem(*row);
    }
}

void MoveSelectedEntries(QTreeWidget* list, MoveDirection direction) {
    const std::vector<bool> selected = SelectionFlags(list);
    const auto order = MovedOrder(selected, direction);
    // With no order there is nothing to move, and the list is left as it was.
    if (!order) {
        return;
    }
    std::vector<QTreeWidgetItem*> items;
    while (list->topLevelItemCount() > 0) {
        items.push_back(list->takeTopLevelItem(0));
    }
    QTreeWidgetItem* firstMoved = nullptr;
    for (const int oldRow : *order) {
        list->addTopLevelItem(items[static_cast<std::size_t>(oldRow)]);
    }
    // Taking items out drops their selection, so it is set again once every entry is back.
    for (const int oldRow : *order) {
        if (selected[static_cast<std::size_t>(oldRow)]) {
            QTreeWidgetItem* item = items[static_cast<std::size_t>(oldRow)];
            item->setSelected(true);
            firstMoved = firstMoved ? firstMoved : item;
        }
    }
    // NoUpdate gives the first moved entry the focus without changing the selection just set.
    list->setCurrentItem(firstMoved, 0, QItemSelectionModel::NoUpdate);
    list->scrollToItem(firstMoved);
}

ListCommandAvailability AvailableListCommands(const QTreeWidget* list) {
    const std::vector<bool> selected = SelectionFlags(list);
    const bool anySelected = std::find(selected.begin(), selected.end(), true) != selected.end();
    ListCommandAvailability available;
    available.checkAll = !selected.empty();
    available.remove = anySelected;
    // Up is offered unless the top row is selected, down unless the bottom one is; with nothing
    // selected the check stops early, so front() and back() are never read on an empty list.
    available.moveUp = anySelected && !selected.front();
    available.moveDown = anySelected && !selected.back();
    return available;
}

} // namespace quivet
