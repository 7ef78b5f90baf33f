// A one-column list of entries with check boxes (the folder and pattern lists of the options dialog).
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace quivet {

// Several entries selectable, whole rows, no editing in place, no sorting; the selection stays visible
// while the list has no focus.
QTreeWidget* CreateCheckList(QWidget* parent, const QString& objectName, const QString& columnCaption);

QTreeWidgetItem* AppendCheckListEntry(QTreeWidget* list, const QString& caption, bool checked, const QIcon& icon);

// Refills the list from list text; every entry gets `icon`.
void FillCheckList(QTreeWidget* list, const std::string& listText, const QIcon& icon);
std::string CheckListText(const QTreeWidget* list);

QStringList CheckListCaptions(const QTreeWidget* list);
std::vector<int> SelectedRows(const QTreeWidget* list);
std::vector<bool> SelectionFlags(const QTreeWidget* list);

} // namespace quivet
