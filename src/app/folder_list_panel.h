// FolderList1: the check-box list of folders that a run processes in place of the tree's one folder.
#pragma once

#include "settings/list_text.h"

#include <QString>
#include <QTimer>
#include <QTreeWidget>

#include <vector>

namespace quivet {

class ImageList;

class TFolderListPanel : public QTreeWidget {
    Q_OBJECT

public:
    explicit TFolderListPanel(const ImageList& images, QWidget* parent = nullptr);

    // The entries with their check marks, in list order.
    std::vector<ListItem> Items() const;
    void SetItems(const std::vector<ListItem>& items);
    QTreeWidgetItem* Append(const QString& caption, bool checked);
    // Clears the selection, then selects, focuses and shows the entry at `index`.
    void SelectOnly(int index);

    int CheckedCount() const;
    // The first selected entry in list order, or none.
    QTreeWidgetItem* FirstSelected() const;

    // Checks every entry unless all are checked already; then unchecks every entry.
    void CheckAll();
    void MoveUp();
    void MoveDown();
    // Moves the selected entries next to `target`, as a drag onto it does.
    void MoveSelectedTo(QTreeWidgetItem* target);
    void SortByCaption(bool descending);

    // -1 scroll up, 1 scroll down, 0 stay, for a drag at height `y` of the viewport.
    int EdgeScrollDirection(int y) const;

    static const char* const kDragFormat;

signals:
    // An entry's check mark, the selection or the focused entry changed.
    void EntryStateChanged();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ScrollStep();
    QTreeWidgetItem* MoveTargetAbove() const;
    QTreeWidgetItem* MoveTargetBelow() const;

    const ImageList& _images;
    QTimer _scrollTimer;
    int _dragY = -1;
};

} // namespace quivet
