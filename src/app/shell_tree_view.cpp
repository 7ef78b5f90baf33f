/*
 * A folder tree on QTreeWidget that fills itself lazily. Rebuild makes one top node for the chosen
 * root. Each node keeps its path, kind and a loaded flag in item data, and Populate adds its
 * children the first time it is needed: folder listings for folders, and mounted volumes for the
 * computer and network nodes, split by file-system type. Path reports the current node's folder,
 * and SelectPath walks down from the deepest node already known to reach a folder. SetRoot and
 * SetShowHidden rebuild the tree, which deletes every earlier node.
 */
#include "app/shell_tree_view.h"

#include "app/image_list.h"
#include "app/qt_text.h"
#include "platform/path_info.h"

#include <QDir>
#include <QHeaderView>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <deque>

namespace quivet {
namespace {

// These data roles above Qt::UserRole hold each node's folder path, its NodeKind, and whether
// Populate has run for it. Computer and network nodes keep an empty path.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kKindRole = Qt::UserRole + 2;
constexpr int kLoadedRole = Qt::UserRole + 3;

// Exact on POSIX, letter case ignored on Windows: the platform layer decides.
bool SamePath(const QString& a, const QString& b) {
    return SystemPathInfo().SamePath(StdStr(a), StdStr(b));
}

// Paths are stored and searched in this form (forward slashes, no dot segments, no trailing slash)
// so that prefix tests line up; for example, "/home/u/./docs/" becomes "/home/u/docs".
QString InnerForm(const QString& path) {
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

// An empty ancestor, as on a computer or network node, never matches. The prefix gets a trailing
// slash so that "/data" does not hold "/database"; a root such as "/" already ends in one.
// Example: for ancestor "/home/u", the prefix is "/home/u/" (8 chars), and the first 8 chars of
// "/home/u/docs" match it.
bool IsSameOrBelow(const QString& ancestor, const QString& path) {
    if (ancestor.isEmpty()) {
        return false;
    }
    if (SamePath(path, ancestor)) {
        return true;
    }
    const QString prefix = ancestor.endsWith(QLatin1Char('/')) ? ancestor : ancestor + QLatin1Char('/');
    return path.size() > prefix.size() && SamePath(path.left(prefix.size()), prefix);
}

// The whole type string must match one of these exactly. AddVolumes puts matching volumes under
// the network node and all other valid volumes under the computer node.
bool IsNetworkFileSystem(const QByteArray& type) {
    static const char* const kTypes[] = {"cifs",  "smb3",        "smbfs", "nfs",   "nfs4", "sshfs",     "fuse.sshfs",
                                         "davfs", "fuse.davfs2", "afs",   "ncpfs", "9p",   "glusterfs", "ceph"};
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return type == t; });
}

} // namespace

TShellTreeView::TShellTreeView(const ImageList& images, QWidget* parent) : QTreeWidget(parent), _images(images) {
    setObjectName(QStringLiteral("ShellTreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(19);
    setRootIsDecorated(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    // Expanding a node fills it, so a folder is read only when it is first opened or searched
    // through.
    connect(this, &QTreeWidget::itemExpanded, this, &TShellTreeView::Populate);
    connect(this, &QTreeWidget::currentItemChanged, this, &TShellTreeView::PathChanged);
    Rebuild();
}

QString TShellTreeView::DisplayName(TreeRoot root) {
    switch (root) {
    case TreeRoot::Desktop:
        return QStringLiteral("デスクトップ");
    case TreeRoot::Personal:
        return QStringLiteral("ドキュメント");
    case TreeRoot::MyComputer:
        return QStringLiteral("コンピューター");
    case TreeRoot::Network:
        return QStringLiteral("ネットワーク");
    }
    return {};
}

// Only the desktop and documents roots have a folder. For the others an empty path is returned,
// and their nodes list volumes instead.
QString TShellTreeView::RootFolder(TreeRoot root) {
    switch (root) {
    case TreeRoot::Desktop:
        return InnerForm(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    case TreeRoot::Personal:
        return InnerForm(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    default:
        return {};
    }
}

void TShellTreeView::SetRoot(TreeRoot root) {
    if (root != _root) {
        _root = root;
        Rebuild();
    }
}

void TShellTreeView::SetShowHidden(bool on) {
    if (on == _showHidden) {
        return;
    }
    // Rebuild drops every node, so the current path is read first and selected again in the new
    // tree.
    _showHidden = on;
    const QString path = Path();
    Rebuild();
    if (!path.isEmpty()) {
        SelectPath(path);
    }
}

void TShellTreeView::Rebuild() {
    // Clearing deletes all old nodes, and any pointer to one of them is left dangling.
    clear();
    QTreeWidgetItem* top = nullptr;
    switch (_root) {
    case TreeRoot::Desktop:
        top = MakeNode(NodeKind::Desktop, DisplayName(_root), RootFolder(_root), imgDesktop);
        break;
    case TreeRoot::Personal:
        top = MakeNode(NodeKind::Folder, DisplayName(_root), RootFolder(_root), imgPersonal);
        break;
    case TreeRoot::MyComputer:
        top = MakeNode(NodeKind::Computer, DisplayName(_root), {}, imgMyComputer);
        break;
    case TreeRoot::Network:
        top = MakeNode(NodeKind::Network, DisplayName(_root), {}, imgNetwork);
        break;
    }
    addTopLevelItem(top);
    top->setExpanded(true);
    setCurrentItem(top);
}

QTreeWidgetItem* TShellTreeView::MakeNode(NodeKind kind, const QString& text, const QString& path, int image) {
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, kPathRole, path);
    node->setData(0, kKindRole, static_cast<int>(kind));
    node->setData(0, kLoadedRole, false);
    node->setIcon(0, _images.At(image));
    // Each new node shows an expand arrow before its children are known. Populate removes the
    // arrow if it finds none.
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return node;
}

TShellTreeView::NodeKind TShellTreeView::Kind(const QTreeWidgetItem* node) {
    return static_cast<NodeKind>(node->data(0, kKindRole).toInt());
}

QString TShellTreeView::NodePath(const QTreeWidgetItem* node) {
    return node->data(0, kPathRole).toString();
}

void TShellTreeView::Populate(QTreeWidgetItem* node) {
    if (node == nullptr || node->data(0, kLoadedRole).toBool()) {
        return;
    }
    // The node is marked before it is filled, so a later expansion, or a call from Anchor or
    // SelectPath, never adds children twice. A folder that cannot be read stays marked with no
    // children.
    node->setData(0, kLoadedRole, true);
    switch (Kind(node)) {
    case NodeKind::Folder:
        AddSubFolders(node);
        break;
    case NodeKind::Desktop:
        // As on the desktop of the shell: its own folders, then the documents, the computer and the network.
        AddSubFolders(node);
        node->addChild(
            MakeNode(NodeKind::Folder, DisplayName(TreeRoot::Personal), RootFolder(TreeRoot::Personal), imgPersonal));
        node->addChild(MakeNode(NodeKind::Computer, DisplayName(TreeRoot::MyComputer), {}, imgMyComputer));
        node->addChild(MakeNode(NodeKind::Network, DisplayName(TreeRoot::Network), {}, imgNetwork));
        break;
    case NodeKind::Computer:
        AddVolumes(node, false);
        break;
    case NodeKind::Network:
        AddVolumes(node, true);
        break;
    }
    if (node->childCount() == 0) {
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
}

void TShellTreeView::AddSubFolders(QTreeWidgetItem* node) {
    // Symbolic links are left out: a run never enters one, so it must not be chosen as a folder either.
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    if (_showHidden) {
        filters |= QDir::Hidden;
    }
    const QString parent = NodePath(node);
    // Names are sorted ignoring case and in locale order. A parent that already ends in '/', such
    // as a volume root "/", gives "/usr" rather than "//usr".
    const QStringList names = QDir(parent).entryList(filters, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : names) {
        const QString path = parent.endsWith(QLatin1Char('/')) ? parent + name : parent + QLatin1Char('/') + name;
        node->addChild(MakeNode(NodeKind::Folder, name, path, imgFolder));
    }
}

void TShellTreeView::AddVolumes(QTreeWidgetItem* node, bool network) {
    // Volumes are sorted by root path so that the order of the list stays the same from one fill
    // to the next.
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    std::sort(volumes.begin(), volumes.end(),
              [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo& volume : volumes) {
        if (!volume.isValid() || IsNetworkFileSystem(volume.fileSystemType()) != network) {
            continue;
        }
        const QString path = InnerForm(volume.rootPath());
        node->addChild(
            MakeNode(NodeKind::Folder, QDir::toNativeSeparators(path), path, network ? imgNetwork : imgFolder));
    }
}

QString TShellTreeView::Path() const {
    const QTreeWidgetItem* node = currentItem();
    // The stored form uses '/', and the returned form uses the platform's separators. With no
    // current node the result is empty.
    return node == nullptr ? QString() : QDir::toNativeSeparators(NodePath(node));
}

// The deepest node known so far whose folder holds `path`, after opening the fixed nodes near the root.
QTreeWidgetItem* TShellTreeView::Anchor(const QString& path) {
    // The top node and its non-folder children are filled so that volume roots and the documents
    // folder can be candidates. A breadth-first walk over every node created so far then keeps the
    // one with the longest matching path; with nodes "/" and "/home/u", the target
    // "/home/u/docs/x" picks "/home/u".
    QTreeWidgetItem* top = topLevelItem(0);
    Populate(top);
    for (int i = 0; i < top->childCount(); ++i) {
        if (Kind(top->child(i)) != NodeKind::Folder) {
            Populate(top->child(i));
        }
    }
    QTreeWidgetItem* best = nullptr;
    std::deque<QTreeWidgetItem*> pending{top};
    while (!pending.empty()) {
        QTreeWidgetItem* node = pending.front();
        pending.pop_front();
        const QString nodePath = NodePath(node);
        if (IsSameOrBelow(nodePath, path) && (best == nullptr || nodePath.size() > NodePath(best).size())) {
            best = node;
        }
        for (int i = 0; i < node->childCount(); ++i) {
            pending.push_back(node->child(i));
        }
    }
    return best;
}

bool TShellTreeView::SelectPath(const QString& path) {
    if (topLevelItemCount() == 0 || path.isEmpty()) {
        return false;
    }
    const QString target = InnerForm(path);
    QTreeWidgetItem* node = Anchor(target);
    if (node == nullptr) {
        return false;
    }
    // The part of the target below the anchor is walked one name at a time: each level is filled,
    // and its folder children are compared by name with the platform's rules. A missing name
    // returns false and leaves the current item as it was. Example: anchor "/home/u" and target
    // "/home/u/docs/x" give the names "docs" and "x".
    const QString rest = target.mid(NodePath(node).size());
    for (const QString& name : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        Populate(node);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount() && next == nullptr; ++i) {
            if (Kind(node->child(i)) == NodeKind::Folder && SamePath(node->child(i)->text(0), name)) {
                next = node->child(i);
            }
        }
        if (next == nullptr) {
            return false;
        }
        node = next;
    }
    // The ancestors are expanded so that the found node is visible before it is made current and
    // scrolled to.
    for (QTreeWidgetItem* up = node->parent(); up != nullptr; up = up->parent()) {
        up->setExpanded(true);
    }
    setCurrentItem(node);
    scrollToItem(node);
    return true;
}

} // namespace quivet
