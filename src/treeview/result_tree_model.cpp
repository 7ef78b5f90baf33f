/*
 * Presents the rows of a results model as a flat list or, in tree mode, as a tree whose placements
 * come from a TreePlacement, reading names, images and columns from the rows. Changes go to a
 * working structure of nodes, each holding a parent and an index into shared child lists. Publish
 * flattens that structure, inside a model reset, into arrays of first-child offsets, children,
 * parents and rows, which are what the Qt index functions read. Node 0 is the invisible root, and
 * the folded set records nodes the views should keep closed.
 */
#include "treeview/result_tree_model.h"

#include "run/results_model.h"
#include "widgets/image_list.h"

#include <algorithm>

namespace quivet {

TResultTreeModel::TResultTreeModel(const TResultsModel& rows, const ImageList& images, bool caseBlind, QObject* parent)
    : QAbstractItemModel(parent), _rows(rows), _images(images), _placement(rows, caseBlind) {
    // The list's captions are the tree's ("／ファイル名" comes and goes with file rows).
    connect(&rows, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    RemoveAllNodes();
    // Publishing the empty structure makes the shown arrays consistent before any view asks.
    Publish();
}

std::string_view TResultTreeModel::NameOf(std::int32_t node) const {
    return _rows.NameText(RowOfNode(node));
}

std::vector<std::int32_t>& TResultTreeModel::ChildrenToChange(std::int32_t node) {
    // A node without children has a negative list number; its first change gives it a fresh list
    // at the end of _childLists.
    std::int32_t& list = _nodes[static_cast<std::size_t>(node)].children;
    if (list < 0) {
        list = static_cast<std::int32_t>(_childLists.size());
        _childLists.emplace_back();
    }
    return _childLists[static_cast<std::size_t>(list)];
}

const std::vector<std::int32_t>& TResultTreeModel::ChildrenOf(std::int32_t node) const {
    static const std::vector<std::int32_t> kNone;
    const std::int32_t list = _nodes[static_cast<std::size_t>(node)].children;
    // Childless nodes all answer with one shared empty list instead of allocating.
    return list < 0 ? kNone : _childLists[static_cast<std::size_t>(list)];
}

std::int32_t TResultTreeModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<std::int32_t>(index.internalId()) : 0;
}

QModelIndex TResultTreeModel::IndexOfNode(std::int32_t node, int column) const {
    if (node <= 0) {
        return {};
    }
    // The row comes from _shownRow, which Publish fills, so node must be one that existed at the
    // last Publish.
    return createIndex(_shownRow[static_cast<std::size_t>(node)], column, static_cast<quintptr>(node));
}

QModelIndex TResultTreeModel::IndexOfNodeId(quintptr id) const {
    // Ids from outside are checked against the published node count first.
    return id < _shownParent.size() ? IndexOfNode(static_cast<std::int32_t>(id)) : QModelIndex();
}

QModelIndex TResultTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const std::int32_t node = NodeOf(parent);
    if (row < 0 || column < 0 || column >= TResultsModel::kColumnCount || row >= rowCount(parent)) {
        return {};
    }
    const auto first = _shownFirstChild[static_cast<std::size_t>(node)];
    // A node's children lie consecutively in _shownChildren from its first-child offset, and the
    // child's node number becomes the index's internal id.
    return createIndex(row, column, static_cast<quintptr>(_shownChildren[first + static_cast<std::size_t>(row)]));
}

QModelIndex TResultTreeModel::parent(const QModelIndex& child) const {
    const std::int32_t node = NodeOf(child);
    return node <= 0 ? QModelIndex() : IndexOfNode(_shownParent[static_cast<std::size_t>(node)]);
}

int TResultTreeModel::rowCount(const QModelIndex& parent) const {
    const auto node = static_cast<std::size_t>(NodeOf(parent));
    // Only column 0 has children. The offset table has one entry more than there are nodes, so
    // node + 1 bounds the lookup: offsets {0,2,2,3} give the root 2 rows, node 1 none and node 2
    // one.
    if ((parent.isValid() && parent.column() != 0) || node + 1 >= _shownFirstChild.size()) {
        return 0;
    }
    return static_cast<int>(_shownFirstChild[node + 1] - _shownFirstChild[node]);
}

int TResultTreeModel::columnCount(const QModelIndex&) const {
    return TResultsModel::kColumnCount;
}

Qt::ItemFlags TResultTreeModel::flags(const QModelIndex& index) const {
    // Every change of the nodes reaches the views as a reset, so a node without children now can say it never
    // has any: expanding the whole tree then skips the leaves instead of remembering each as opened.
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    if (index.isValid() && !hasChildren(index.siblingAtColumn(0))) {
        flags |= Qt::ItemNeverHasChildren;
    }
    return flags;
}

bool TResultTreeModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

TResultNodeData TResultTreeModel::NodeData(const QModelIndex& index) const {
    const std::int32_t node = NodeOf(index);
    if (node <= 0) {
        return {};
    }
    const std::int32_t row = RowOfNode(node);
    // A row past the results' count gets no image.
    return {.ItemIndex = row, .ImageIndex = row < _rows.Count() ? _rows.ImageOf(row) : -1};
}

int TResultTreeModel::ItemIndexOf(const QModelIndex& index) const {
    return index.isValid() ? NodeData(index).ItemIndex : -1;
}

QVariant TResultTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const TResultNodeData node = NodeData(index);
    if (node.ItemIndex < 0 || node.ItemIndex >= _rows.Count()) {
        return {};
    }
    if (index.column() != 0) {
        // Other columns show the list's display text for the same row and answer no other role.
        return role == Qt::DisplayRole ? _rows.index(node.ItemIndex, index.column()).data(role) : QVariant();
    }
    switch (role) {
    case Qt::DisplayRole: {
        // Below the top level a node shows its name only: its parent shows the rest.
        const bool nameOnly = _treeMode && _shownParent[static_cast<std::size_t>(NodeOf(index))] != 0;
        if (nameOnly) {
            const std::string_view name = NameOf(NodeOf(index));
            return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        }
        return QString::fromStdString(_rows.PathText(node.ItemIndex));
    }
    case Qt::DecorationRole:
        return node.ImageIndex >= 0 ? QVariant(_images.At(node.ImageIndex)) : QVariant();
    case Qt::ToolTipRole:
        return QString::fromStdString(_rows.PathText(node.ItemIndex));
    default:
        return {};
    }
}

QVariant TResultTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return _rows.headerData(section, orientation, role);
}

void TResultTreeModel::RemoveAllNodes() {
    _nodes = {};
    _childLists = {};
    _nodes.emplace_back(); // the invisible root
    // The root gets its list first, so it holds list 0, which SortAllChildren skips to keep the
    // top level in list order.
    ChildrenToChange(0);
    _placement.Clear();
    _folded.clear();
    _leftTopLevel = 0;
    _unpublished = true;
}

void TResultTreeModel::Clear() {
    RemoveAllNodes();
    Publish();
}

void TResultTreeModel::Rebuild(bool treeMode) {
    RemoveAllNodes();
    _treeMode = treeMode;
    // While rebuilding, placements append children unsorted and each list is sorted once at the
    // end, instead of a sorted insertion per row.
    _rebuilding = true;
    // One node per row plus the root.
    _nodes.reserve(static_cast<std::size_t>(_rows.Count()) + 1);
    for (int row = 0; row < _rows.Count(); ++row) {
        AddRow(row);
    }
    _rebuilding = false;
    SortAllChildren();
    Publish();
}

void TResultTreeModel::AddRows(int, int last) {
    // Rows only ever come at the end: every row from the first without a node gets one, in order.
    for (int row = NodeCount(); row <= last; ++row) {
        AddRow(row);
    }
}

void TResultTreeModel::AddRow(int row) {
    _nodes.emplace_back();
    _unpublished = true;
    const std::int32_t node = NodeOfRow(row);
    if (!_treeMode) {
        ChildrenToChange(0).push_back(node);
        return;
    }
    const TreePlacement::Decision decision = _placement.Place(row);
    // A row that adopts earlier rows goes to the top level and takes the rows chained from
    // decision.adopt. A row with a parent goes under that parent's node, and any other row stays
    // at the top level.
    if (decision.adopt >= 0) {
        ChildrenToChange(0).push_back(node);
        Adopt(node, decision.adopt);
    } else if (decision.parent >= 0) {
        PlaceUnder(node, NodeOfRow(decision.parent));
    } else {
        ChildrenToChange(0).push_back(node);
    }
}

void TResultTreeModel::Adopt(std::int32_t node, std::int32_t first) {
    // The earlier rows leave their places together, so a folder adopting 100 000 files costs one pass.
    std::vector<std::int32_t> formerParents;
    std::vector<std::int32_t>& children = ChildrenToChange(node);
    for (std::int32_t row = first; row >= 0; row = _placement.NextInFolder(row)) {
        const std::int32_t child = NodeOfRow(row);
        TreeNode& moved = _nodes[static_cast<std::size_t>(child)];
        // A child already under this node is skipped, so a repeated adoption does not list it
        // twice.
        if (moved.parent == node) {
            continue;
        }
        // Departures from the top level are only counted, and the root's list is swept later.
        // Every other former parent is swept once, right after the loop.
        if (moved.parent == 0) {
            ++_leftTopLevel;
        } else {
            formerParents.push_back(moved.parent);
        }
        moved.parent = node;
        children.push_back(child);
    }
    std::sort(formerParents.begin(), formerParents.end());
    formerParents.erase(std::unique(formerParents.begin(), formerParents.end()), formerParents.end());
    for (const std::int32_t former : formerParents) {
        DropDeparted(former);
    }
    // The top level can be long while rows wait for their folder: it is swept only once half of it has left.
    if (_leftTopLevel * 2 > ChildrenOf(0).size()) {
        DropDeparted(0);
    }
    // Inserting each before the first greater sibling, in list order, is a stable sort of the list order.
    if (!_rebuilding) {
        SortChildren(children);
    }
    // A node that has just gained children is no longer recorded as folded.
    _folded.erase(node);
}

void TResultTreeModel::DropDeparted(std::int32_t parent) {
    // A child whose parent field no longer names this node has moved away; erasing those keeps the
    // remaining order.
    std::erase_if(ChildrenToChange(parent),
                  [&](std::int32_t child) { return _nodes[static_cast<std::size_t>(child)].parent != parent; });
    if (parent == 0) {
        _leftTopLevel = 0;
    }
}

void TResultTreeModel::PlaceUnder(std::int32_t node, std::int32_t parent) {
    _nodes[static_cast<std::size_t>(node)].parent = parent;
    std::vector<std::int32_t>& siblings = ChildrenToChange(parent);
    if (_rebuilding) {
        siblings.push_back(node); // sorted at the end of the rebuild
        return;
    }
    const auto before = std::upper_bound(siblings.begin(), siblings.end(), NameOf(node),
                                         [&](std::string_view a, auto b) { return _order.Compare(a, NameOf(b)) < 0; });
    if (before == siblings.end()) {
        _folded.erase(parent); // added as the last child: the parent opens
    }
    siblings.insert(before, node);
}

void TResultTreeModel::SortChildren(std::vector<std::int32_t>& children) const {
    if (children.size() < 2) {
        return;
    }
    // Names converted once per node rather than once per comparison.
    std::vector<std::pair<QString, std::int32_t>> keyed;
    keyed.reserve(children.size());
    for (const std::int32_t child : children) {
        const std::string_view name = NameOf(child);
        keyed.emplace_back(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), child);
    }
    // stable_sort keeps equal names in their gathered order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& a, const auto& b) { return _order.Compare(a.first, b.first) < 0; });
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i] = keyed[i].second;
    }
}

void TResultTreeModel::SortAllChildren() {
    // The top level keeps list order; every other node's children were gathered in placement order.
    for (std::size_t list = 1; list < _childLists.size(); ++list) {
        SortChildren(_childLists[list]);
    }
}

void TResultTreeModel::Publish() {
    beginResetModel();
    // Top-level nodes that moved under a folder are swept first, so they are not shown twice.
    DropDeparted(0);
    const std::size_t count = _nodes.size();
    _shownFirstChild.assign(count + 1, 0);
    _shownChildren.clear();
    _shownChildren.reserve(count);
    _shownParent.assign(count, 0);
    _shownRow.assign(count, 0);
    for (std::size_t node = 0; node < count; ++node) {
        // Offsets are filled in node order. With six nodes, root children {3,5} and node 3's child
        // 4, the offsets are 0,2,2,2,3,3 and a closing 3.
        _shownFirstChild[node] = static_cast<std::uint32_t>(_shownChildren.size());
        int row = 0;
        for (const std::int32_t child : ChildrenOf(static_cast<std::int32_t>(node))) {
            _shownChildren.push_back(child);
            // Each child's parent and row are recorded here, and parent() and IndexOfNode read
            // them back.
            _shownParent[static_cast<std::size_t>(child)] = static_cast<std::int32_t>(node);
            _shownRow[static_cast<std::size_t>(child)] = row++;
        }
    }
    _shownFirstChild[count] = static_cast<std::uint32_t>(_shownChildren.size());
    _unpublished = false;
    endResetModel();
}

void TResultTreeModel::SetFolded(const QModelIndex& index, bool folded) {
    const std::int32_t node = NodeOf(index);
    if (node <= 0) {
        return;
    }
    if (folded) {
        _folded.insert(node);
    } else {
        _folded.erase(node);
    }
}

std::vector<QModelIndex> TResultTreeModel::FoldedIndexes() const {
    std::vector<QModelIndex> indexes;
    for (const std::int32_t node : _folded) {
        // Folded nodes added after the last Publish have no published place and are left out.
        if (static_cast<std::size_t>(node) < _shownParent.size()) {
            indexes.push_back(IndexOfNode(node));
        }
    }
    return indexes;
}

std::string TResultTreeModel::ExportRows(ExportFormat format) const {
    std::string text;
    std::vector<std::int32_t> pending;
    const std::vector<std::int32_t>& top = ChildrenOf(0);
    // Pushing in reverse makes the stack pop the top level in list order. Children are pushed the
    // same way, giving a depth-first export with each parent before its children in displayed
    // order.
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        if (_nodes[static_cast<std::size_t>(*it)].parent == 0) { // not moved under a folder since
            pending.push_back(*it);
        }
    }
    while (!pending.empty()) {
        const std::int32_t node = pending.back();
        pending.pop_back();
        text += FormatResultRow(_rows.ExportRow(RowOfNode(node)), format);
        const std::vector<std::int32_t>& children = ChildrenOf(node);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return text;
}

} // namespace quivet
