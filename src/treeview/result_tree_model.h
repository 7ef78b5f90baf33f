// The nodes of the result tree view over the rows of the results list: flat in list order, or as the folder
// tree the paths describe. Nodes only refer to rows; texts and icons come from the list.
#pragma once

#include "export/result_export.h"
#include "treeview/caption_order.h"
#include "treeview/tree_placement.h"

#include <QAbstractItemModel>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quivet {

class ImageList;
class TResultsModel;

// What a node shows: the row's index in the results list and the row's icon. Its caption is the row's path, which
// the list keeps and makes when asked for.
struct TResultNodeData {
    std::int32_t ItemIndex = -1;
    std::int32_t ImageIndex = -1;
};

class TResultTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // `caseBlind`: whether paths differing only in letter case are one folder (the platform's rule).
    TResultTreeModel(const TResultsModel& rows, const ImageList& images, bool caseBlind, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Removes every node; the views see it at once.
    void Clear();
    // Every row of the list in list order, flat or as a tree; the views see it at once.
    void Rebuild(bool treeMode);
    // Rows just appended to the list get their nodes in the current mode. The views see them at the next
    // Publish, so that thousands of moves per second never reach the views one by one.
    void AddRows(int first, int last);
    bool HasUnpublished() const { return _unpublished; }
    void Publish();

    bool TreeMode() const { return _treeMode; }
    int NodeCount() const { return static_cast<int>(_nodes.size()) - 1; }
    TResultNodeData NodeData(const QModelIndex& index) const;
    // The index a node has in the views now (nodes keep their id, held in the index, across refreshes).
    QModelIndex IndexOfNodeId(quintptr id) const;
    // The results-list row of a node; -1 for an invalid index.
    int ItemIndexOf(const QModelIndex& index) const;

    // A node the user folded stays folded when the views are refreshed, until a new last child opens it again.
    void SetFolded(const QModelIndex& index, bool folded);
    std::vector<QModelIndex> FoldedIndexes() const;

    // Every node depth first, parent before children, as export lines (CR LF after each).
    std::string ExportRows(ExportFormat format) const;

private:
    // Node n is row n - 1 of the list; 0 is the invisible root. Most nodes have no children, so a node only
    // names its list of them.
    struct TreeNode {
        std::int32_t parent = 0;
        std::int32_t children = -1; // in _childLists; -1 for none yet
    };

    static std::int32_t NodeOfRow(std::int32_t row) { return row + 1; }
    static std::int32_t RowOfNode(std::int32_t node) { return node - 1; }
    std::vector<std::int32_t>& ChildrenToChange(std::int32_t node);
    // The children of a node, none for a node that never had any; ChildrenToChange makes the list when missing.
    const std::vector<std::int32_t>& ChildrenOf(std::int32_t node) const;
    void RemoveAllNodes();
    void AddRow(int row);
    // Moves the earlier rows from `first` on (linked in list order by the placement) under `node`.
    void Adopt(std::int32_t node, std::int32_t first);
    void PlaceUnder(std::int32_t node, std::int32_t parent);
    // Removes from `parent`'s children those that have moved elsewhere.
    void DropDeparted(std::int32_t parent);
    void SortChildren(std::vector<std::int32_t>& children) const;
    void SortAllChildren();
    QModelIndex IndexOfNode(std::int32_t node, int column = 0) const;
    // The name part of a node's caption, as the tree shows it below the top level.
    std::string_view NameOf(std::int32_t node) const;
    std::int32_t NodeOf(const QModelIndex& index) const;

    const TResultsModel& _rows;
    const ImageList& _images;
    CaptionOrder _order;
    TreePlacement _placement;
    std::vector<TreeNode> _nodes;
    std::vector<std::vector<std::int32_t>> _childLists;
    std::unordered_set<std::int32_t> _folded;
    bool _treeMode = false;
    bool _rebuilding = false; // children are sorted once at the end instead of at every placement
    bool _unpublished = false;
    std::size_t _leftTopLevel = 0; // top-level entries whose node has moved under a folder since

    // What the views see: the nodes as they were at the last Publish, children of a node in one block.
    std::vector<std::uint32_t> _shownFirstChild; // per node, one past the last node at the end
    std::vector<std::int32_t> _shownChildren;
    std::vector<std::int32_t> _shownParent;
    std::vector<std::int32_t> _shownRow;
};

} // namespace quivet
