// The commands of the lists' shared pop-up menu, acting on one check list.
#pragma once

#include "options/list_moves.h"

class QTreeWidget;

namespace quivet {

// Checks every entry when one is unchecked, otherwise unchecks them all.
void CheckAllEntries(QTreeWidget* list);
void SelectAllEntries(QTreeWidget* list);
void DeleteSelectedEntries(QTreeWidget* list);
// Keeps captions, check states and icons; the moved entries stay selected and the first of them gets the focus.
void MoveSelectedEntries(QTreeWidget* list, MoveDirection direction);

// Which commands the menu offers when it opens on `list`.
struct ListCommandAvailability {
    bool checkAll = false;
    bool selectAll = true;
    bool remove = false;
    bool moveUp = false;
    bool moveDown = false;
};
ListCommandAvailability AvailableListCommands(const QTreeWidget* list);

} // namespace quivet
