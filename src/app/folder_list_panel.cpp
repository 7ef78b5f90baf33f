/*
 * Shows the folder list as a one-column QTreeWidget of checkable entries that can be reordered by
 * keys and by dragging within the list. Items and SetItems convert between the widget and ListItem
 * values; every change of a check mark, the selection or the focused entry goes out as the single
 * signal EntryStateChanged, and bulk edits block the signals and emit it once at the end. MoveUp,
 * MoveDown and a drop all end in MoveSelectedTo, which moves the selected entries one by one next
 * to a target entry. During a drag a timer scrolls the list while the pointer stays near its top
 * or bottom edge.
 */
#include "app/folder_list_panel.h"

#include "run/list_compare.h"
#include "widgets/image_list.h"
#include "widgets/qt_text.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>

#include <algorithm>

namespace quivet {
namespace {

// A mark on each entry that MoveSelectedTo moves, so that it can be selected again after all the
// moves; the mark is removed at the end.
constexpr int kMarkRole = Qt::UserRole + 1;
constexpr int kEdge = 10;           // pixels from an edge where a drag scrolls the list
constexpr int kScrollPauseMs = 200; // between two scroll steps

} // namespace

// The MIME format of the panel's own drags; a drag without it, such as files from the desktop, is
// not taken by the panel.
const char* const TFolderListPanel::kDragFormat = "application/x-quivet-folder-list-items";

TFolderListPanel::TFolderListPanel(const ImageList& images, QWidget* parent) : QTreeWidget(parent), _images(images) {
    setObjectName(QStringLiteral("FolderList1"));
    setColumnCount(1);
    setHeaderLabels({tr("フォルダ名")});
    setAccessibleName(tr("フォルダリスト"));
    // The folder column starts 520 pixels wide.
    header()->resizeSection(0, 520);
    header()->setSectionsClickable(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Drag and drop stay inside the panel: startDrag and dropEvent below replace the default
    // moving of items.
    setDragDropMode(QAbstractItemView::DragDrop);
    // Scrolling during a drag follows our own pace.
    setAutoScroll(false);
    _scrollTimer.setInterval(kScrollPauseMs);
    connect(&_scrollTimer, &QTimer::timeout, this, &TFolderListPanel::ScrollStep);
    // Three sources feed one signal, so a single click can emit EntryStateChanged more than once.
    connect(this, &QTreeWidget::itemChanged, this, &TFolderListPanel::EntryStateChanged);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TFolderListPanel::EntryStateChanged);
    connect(this, &QTreeWidget::currentItemChanged, this, &TFolderListPanel::EntryStateChanged);
}

QTreeWidgetItem* TFolderListPanel::Append(const QString& caption, bool checked) {
    auto* item = new QTreeWidgetItem(QStringList{caption});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled |
                   Qt::ItemNeverHasChildren);
    // The check state is set before the item is added, while no tree can report it, which is why
    // Append emits EntryStateChanged itself.
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    item->setIcon(0, _images.At(imgFolder));
    addTopLevelItem(item);
    emit EntryStateChanged();
    return item;
}

std::vector<ListItem> TFolderListPanel::Items() const {
    std::vector<ListItem> items;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        items.push_back({StdStr(item->text(0)), item->checkState(0) == Qt::Checked});
    }
    return items;
}

void TFolderListPanel::SetItems(const std::vector<ListItem>& items) {
    {
        // The blocker silences Append's emit and the view's own signals for each entry; the one
        // emit after the block reports the whole change once.
        const QSignalBlocker quiet(this);
        clear();
        for (const ListItem& item : items) {
            Append(QStr(item.caption), item.checked);
        }
    }
    emit EntryStateChanged();
}

void TFolderListPanel::SelectOnly(int index) {
    clearSelection();
    // topLevelItem gives null for an index outside the list, so such an index only clears the
    // selection.
    if (QTreeWidgetItem* item = topLevelItem(index)) {
        item->setSelected(true);
        // NoUpdate makes the entry current without changing the selection made just before.
        setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        scrollToItem(item);
    }
}

int TFolderListPanel::CheckedCount() const {
    int count = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        count += topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    }
    return count;
}

QTreeWidgetItem* TFolderListPanel::FirstSelected() const {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->isSelected()) {
            return topLevelItem(i);
        }
    }
    return nullptr;
}

void TFolderListPanel::CheckAll() {
    // An empty list counts as all checked (0 == 0), and the loop then has nothing to do.
    const bool allChecked = CheckedCount() == topLevelItemCount();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        // Each setCheckState emits itemChanged, so the window hears EntryStateChanged once per
        // entry.
        topLevelItem(i)->setCheckState(0, allChecked ? Qt::Unchecked : Qt::Checked);
    }
}

// The last unselected entry passed when scanning from the top down to the first selected one.
QTreeWidgetItem* TFolderListPanel::MoveTargetAbove() const {
    QTreeWidgetItem* target = nullptr;
    // For A B C D with C selected, the loop passes A and B and stops at C, so the target is B.
    // When the first entry is selected the result is null and nothing moves.
    for (int i = 0; i < topLevelItemCount() && !topLevelItem(i)->isSelected(); ++i) {
        target = topLevelItem(i);
    }
    return target;
}

// The same from the bottom up to the last selected one: the entry just below the last selected entry.
QTreeWidgetItem* TFolderListPanel::MoveTargetBelow() const {
    QTreeWidgetItem* target = nullptr;
    // For A B C D with B selected, the loop passes D then C and stops at B, so the target is C.
    // When the last entry is selected the result is null.
    for (int i = topLevelItemCount() - 1; i >= 0 && !topLevelItem(i)->isSelected(); --i) {
        target = topLevelItem(i);
    }
    return target;
}

void TFolderListPanel::MoveUp() {
    // With nothing selected the target search would return the last entry (first for MoveDown), so
    // the move is skipped instead.
    if (FirstSelected() == nullptr) {
        return;
    }
    MoveSelectedTo(MoveTargetAbove());
    // After the move the first selected entry is scrolled into view, so the block stays visible as
    // it travels.
    if (QTreeWidgetItem* first = FirstSelected()) {
        scrollToItem(first);
    }
}

void TFolderListPanel::MoveDown() {
    if (FirstSelected() == nullptr) {
        return;
    }
    MoveSelectedTo(MoveTargetBelow());
    if (QTreeWidgetItem* first = FirstSelected()) {
        scrollToItem(first);
    }
}

void TFolderListPanel::MoveSelectedTo(QTreeWidgetItem* target) {
    if (target == nullptr) {
        return;
    }
    {
        const QSignalBlocker quiet(this);
        QTreeWidgetItem* focused = target;
        // One selected entry at a time: the first selected one goes just before the focused entry when it stands
        // below it, else just after it (and becomes the focused entry), so a block keeps its own order.
        while (QTreeWidgetItem* first = FirstSelected()) {
            // Example, moving B C down in A B C D: the target is D; B goes to index 3, giving A C
            // D B, and becomes focused; C then goes to index 3 after it, giving A D B C. A taken
            // entry comes back unselected, so each pass finds the next selected one and the loop
            // ends when none is left.
            const int f = indexOfTopLevelItem(focused);
            const int s = indexOfTopLevelItem(first);
            QTreeWidgetItem* moved = takeTopLevelItem(s);
            moved->setData(0, kMarkRole, true);
            // Index f is before the focused entry when it stood above; after it once the entry at s < f is out.
            insertTopLevelItem(f, moved);
            // Only when moving down does the moved entry become the focused one, so the next entry
            // lands after it and the block keeps its order.
            if (f > s) {
                focused = moved;
            }
        }
        // The marked entries are selected again; the current entry becomes the last of them in
        // list order.
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = topLevelItem(i);
            if (item->data(0, kMarkRole).toBool()) {
                item->setData(0, kMarkRole, QVariant());
                item->setSelected(true);
                setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            }
        }
    }
    // One signal after all moves, which ran with signals blocked.
    emit EntryStateChanged();
}

void TFolderListPanel::SortByCaption(bool descending) {
    std::vector<QTreeWidgetItem*> items;
    // Every entry is taken out, sorted and added back; stable_sort keeps entries with equal
    // captions in their earlier order.
    while (topLevelItemCount() > 0) {
        items.push_back(takeTopLevelItem(0));
    }
    std::stable_sort(items.begin(), items.end(), [descending](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const int order = CompareListText(QStringView(a->text(0)), QStringView(b->text(0)));
        // The comparator is strict in both directions: equal captions give false either way.
        return descending ? order > 0 : order < 0;
    });
    for (QTreeWidgetItem* item : items) {
        addTopLevelItem(item);
    }
}

int TFolderListPanel::EdgeScrollDirection(int y) const {
    // An empty list never scrolls.
    if (topLevelItemCount() == 0) {
        return 0;
    }
    // The top edge is that of the topmost visible entry. Example with a viewport 300 high: y from
    // 0 to 10 gives -1, y from 290 to 300 gives 1, and y = 150 gives 0.
    const QTreeWidgetItem* top = itemAt(0, 0);
    const int topEdge = top != nullptr ? visualItemRect(top).top() : 0;
    if (y >= topEdge && y <= topEdge + kEdge) {
        return -1;
    }
    const int bottom = viewport()->height();
    if (y >= bottom - kEdge && y <= bottom) {
        return 1;
    }
    return 0;
}

void TFolderListPanel::ScrollStep() {
    // The height comes from the last dragMoveEvent, so the list goes on scrolling while the
    // pointer rests in an edge zone, and the timer stops once it leaves the zone.
    const int direction = EdgeScrollDirection(_dragY);
    if (direction == 0) {
        _scrollTimer.stop();
        return;
    }
    verticalScrollBar()->triggerAction(direction < 0 ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
    // Repainting at once shows the scrolled rows while the drag loop is running.
    viewport()->repaint();
}

void TFolderListPanel::startDrag(Qt::DropActions) {
    // Our own drag: the items stay where they are until the drop moves them.
    auto* data = new QMimeData;
    // The payload is empty: the current selection is what moves, so the format only tells our drag
    // from foreign ones.
    data->setData(QString::fromLatin1(kDragFormat), QByteArray());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // exec runs until the drag ends; the entries are moved by dropEvent, not here.
    drag->exec(Qt::MoveAction);
}

void TFolderListPanel::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(QString::fromLatin1(kDragFormat))) {
        event->acceptProposedAction();
    } else {
        event->ignore(); // files from the desktop go to the window
    }
}

void TFolderListPanel::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kDragFormat))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    _dragY = event->position().toPoint().y();
    // The first step happens at once and the timer adds one more every kScrollPauseMs (200 ms)
    // while the pointer stays in the zone.
    if (EdgeScrollDirection(_dragY) != 0 && !_scrollTimer.isActive()) {
        ScrollStep();
        _scrollTimer.start();
    }
}

void TFolderListPanel::dragLeaveEvent(QDragLeaveEvent* event) {
    // Leaving the panel stops the scrolling even though the drag goes on.
    _scrollTimer.stop();
    QTreeWidget::dragLeaveEvent(event);
}

void TFolderListPanel::dropEvent(QDropEvent* event) {
    _scrollTimer.stop();
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kDragFormat))) {
        event->ignore();
        return;
    }
    // itemAt gives null below the last entry, and MoveSelectedTo then moves nothing.
    MoveSelectedTo(itemAt(event->position().toPoint()));
    event->acceptProposedAction();
}

} // namespace quivet
