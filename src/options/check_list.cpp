/*
 * Builds and reads the one-column check lists. CreateCheckList sets up the widget. FillCheckList
 * and CheckListText turn list text into entries and back. The remaining functions report captions
 * and selection in top-level row order.
 */
#include "options/check_list.h"

#include "settings/list_text.h"

#include <QHeaderView>
#include <QPalette>
#include <QStyle>
#include <QTreeWidget>

namespace quivet {

QTreeWidget* CreateCheckList(QWidget* parent, const QString& objectName, const QString& columnCaption) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(objectName);
    list->setColumnCount(1);
    list->setHeaderLabels({columnCaption});
    list->header()->setSectionsClickable(false);
    list->header()->resizeSection(0, 340);
    // Wide enough for the whole column beside a vertical scroll bar.
    list->setMinimumWidth(340 + 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setSortingEnabled(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette palette = list->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    list->setPalette(palette);
    return list;
}

QTreeWidgetItem* AppendCheckListEntry(QTreeWidget* list, const QString& caption, bool checked, const QIcon& icon) {
    auto* item = new QTreeWidgetItem(list, {caption});
    // Without ItemIsEditable, a caption changes only through code; the user can still toggle the
    // check box.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    item->setIcon(0, icon);
    return item;
}

void FillCheckList(QTreeWidget* list, const std::string& listText, const QIcon& icon) {
    // Existing entries are removed first, so filling twice does not duplicate them.
    list->clear();
    for (const ListItem& entry : TextToListItems(listText)) {
        AppendCheckListEntry(list, QString::fromStdString(entry.caption), entry.checked, icon);
    }
}

std::string CheckListText(const QTreeWidget* list) {
    std::vector<ListItem> entries;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        // Each row becomes a caption and a checked flag, the same pair FillCheckList reads back
        // from the list text.
        entries.push_back({item->text(0).toStdString(), item->checkState(0) == Qt::Checked});
    }
    return ListItemsToText(entries);
}

QStringList CheckListCaptions(const QTreeWidget* list) {
    QStringList captions;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        captions.append(list->topLevelItem(row)->text(0));
    }
    return captions;
}

// Indexes of the selected rows, in ascending order.
std::vector<int> SelectedRows(const QTreeWidget* list) {
    std::vector<int> rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->isSelected()) {
            rows.push_back(row);
        }
    }
    return rows;
}

// One flag per row, so its size always equals the row count, unlike SelectedRows.
std::vector<bool> SelectionFlags(const QTreeWidget* list) {
    std::vector<bool> flags;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        flags.push_back(list->topLevelItem(row)->isSelected());
    }
    return flags;
}

} // namespace quivet
