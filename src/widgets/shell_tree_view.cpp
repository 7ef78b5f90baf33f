#include "widgets/shell_tree_view.h"

#include "launch/mount_table.h"
#include "platform/path_info.h"
#include "settings/file_bytes.h"
#include "widgets/image_list.h"
#include "widgets/qt_text.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QStandardPaths>
#include <QStorageInfo>

#include <deque>
#include <exception>

namespace quivet {
namespace {

constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kKindRole = Qt::UserRole + 2;
constexpr int kLoadedRole = Qt::UserRole + 3;
constexpr int kListedRole = Qt::UserRole + 4; // a sub-folder found by listing its parent's folder

// Exact on POSIX, letter case ignored on Windows: the platform layer decides.
bool SamePath(const QString& a, const QString& b) {
    return SystemPathInfo().SamePath(StdStr(a), StdStr(b));
}

QString InnerForm(const QString& path) {
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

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

std::string ReadMountTable() {
    try {
        return ReadFileBytes("/proc/self/mounts");
    } catch (const std::exception&) {
        return {}; // no such table (Windows): the volumes Qt knows stand in
    }
}

// The volumes the platform reports when there is no mount table to read.
std::vector<MountEntry> StorageVolumes() {
    std::vector<MountEntry> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid()) {
            volumes.push_back({StdStr(QString::fromLocal8Bit(volume.device())), StdStr(volume.rootPath()),
                               volume.fileSystemType().toStdString()});
        }
    }
    return volumes;
}

// The places a person dates folders in: the file system root, the home folder, then every disk, removable
// medium or share mounted elsewhere; kernel, memory and container mounts stay out of sight.
QStringList ComputerPlaces(const std::vector<MountEntry>& mounts, bool network) {
    QStringList places;
    if (!network) {
        places << QDir::rootPath() << InnerForm(QDir::homePath());
    }
    QStringList others;
    for (const MountEntry& mount : mounts) {
        if (IsUserVisibleMount(mount) && IsNetworkMount(mount) == network) {
            others << InnerForm(QStr(mount.mountPoint));
        }
    }
    others.sort();
    for (const QString& path : others) {
        if (!places.contains(path) && QFileInfo(path).isDir()) {
            places << path;
        }
    }
    return places;
}

} // namespace

TShellTreeView::TShellTreeView(const ImageList& images, QWidget* parent)
    : QTreeWidget(parent), _images(images), _readMountTable(ReadMountTable), _watcher(new QFileSystemWatcher(this)) {
    setObjectName(QStringLiteral("ShellTreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    // Screen readers read the hidden header's caption and the list's name.
    setHeaderLabels({tr("フォルダ")});
    setAccessibleName(tr("フォルダツリー"));
    setIndentation(19);
    setRootIsDecorated(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    connect(this, &QTreeWidget::itemExpanded, this, &TShellTreeView::Populate);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { Watch(node, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) { Watch(node, false); });
    _changeTimer.setSingleShot(true);
    _changeTimer.setInterval(150);
    connect(&_changeTimer, &QTimer::timeout, this, &TShellTreeView::RefreshChanged);
    connect(_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { _changeTimer.start(); });
    connect(this, &QTreeWidget::currentItemChanged, this, &TShellTreeView::PathChanged);
    Rebuild();
}

QString TShellTreeView::DisplayName(TreeRoot root) {
    switch (root) {
    case TreeRoot::Desktop:
        return tr("デスクトップ");
    case TreeRoot::Personal:
        return tr("ドキュメント");
    case TreeRoot::MyComputer:
        return tr("コンピューター");
    case TreeRoot::Network:
        return tr("ネットワーク");
    }
    return {};
}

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
    _showHidden = on;
    const QString path = Path();
    Rebuild();
    if (!path.isEmpty()) {
        SelectPath(path);
    }
}

void TShellTreeView::Rebuild() {
    if (!_watcher->directories().isEmpty()) {
        _watcher->removePaths(_watcher->directories());
    }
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
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (kind == NodeKind::Network) {
        node->setToolTip(0, NetworkHint());
    }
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
    const QStringList names = QDir(parent).entryList(filters, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : names) {
        const QString path = parent.endsWith(QLatin1Char('/')) ? parent + name : parent + QLatin1Char('/') + name;
        QTreeWidgetItem* child = MakeNode(NodeKind::Folder, name, path, imgFolder);
        child->setData(0, kListedRole, true);
        node->addChild(child);
    }
}

void TShellTreeView::Watch(QTreeWidgetItem* node, bool on) {
    const NodeKind kind = Kind(node);
    const QString folder = NodePath(node);
    if ((kind != NodeKind::Folder && kind != NodeKind::Desktop) || folder.isEmpty()) {
        return;
    }
    if (on && !_watcher->directories().contains(folder)) {
        _watcher->addPath(folder); // a folder that cannot be watched is still refreshed by F5
    } else if (!on) {
        _watcher->removePath(folder);
    }
}

void TShellTreeView::RefreshNode(QTreeWidgetItem* node) {
    if (!node->data(0, kLoadedRole).toBool()) {
        return; // listed when it is first opened
    }
    const NodeKind kind = Kind(node);
    if (kind == NodeKind::Folder || kind == NodeKind::Desktop) {
        QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
        if (_showHidden) {
            filters |= QDir::Hidden;
        }
        const QString parent = NodePath(node);
        const QStringList names = QDir(parent).entryList(filters, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
        // The folders that are gone go; those that stay keep their place, their open nodes and what they list.
        for (int i = node->childCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* child = node->child(i);
            if (child->data(0, kListedRole).toBool() && !names.contains(child->text(0))) {
                Watch(child, false);
                delete node->takeChild(i);
            }
        }
        // The new ones are put in the listing's order among them (the listed sub-folders come first).
        int at = 0;
        for (const QString& name : names) {
            QTreeWidgetItem* child = at < node->childCount() ? node->child(at) : nullptr;
            if (child == nullptr || !child->data(0, kListedRole).toBool() || child->text(0) != name) {
                const QString path =
                    parent.endsWith(QLatin1Char('/')) ? parent + name : parent + QLatin1Char('/') + name;
                child = MakeNode(NodeKind::Folder, name, path, imgFolder);
                child->setData(0, kListedRole, true);
                node->insertChild(at, child);
            }
            ++at;
        }
        node->setChildIndicatorPolicy(node->childCount() == 0 ? QTreeWidgetItem::DontShowIndicatorWhenChildless
                                                              : QTreeWidgetItem::ShowIndicator);
    }
    for (int i = 0; i < node->childCount(); ++i) {
        RefreshNode(node->child(i));
    }
}

void TShellTreeView::Refresh() {
    if (topLevelItemCount() == 0) {
        return;
    }
    const QString selected = InnerForm(Path());
    {
        const QSignalBlocker quiet(this); // the selection is put back below; PathChanged only if it moved
        RefreshNode(topLevelItem(0));
        if (!selected.isEmpty() && selected != QLatin1String(".")) {
            // The selected folder, or the nearest folder above it that is still there.
            QString folder = selected;
            while (!SelectPath(folder)) {
                const QString up = QFileInfo(folder).path();
                if (up == folder || up.isEmpty()) {
                    break;
                }
                folder = up;
            }
        }
        if (currentItem() == nullptr) {
            setCurrentItem(topLevelItem(0));
        }
    }
    if (InnerForm(Path()) != selected) {
        emit PathChanged();
    }
}

void TShellTreeView::RefreshChanged() {
    // One watched folder changed: listing the others again with it is cheap, the tree holds only the folders
    // of nodes opened once.
    Refresh();
}

void TShellTreeView::SetMountTable(std::function<std::string()> readTable) {
    _readMountTable = std::move(readTable);
    Rebuild();
}

void TShellTreeView::AddVolumes(QTreeWidgetItem* node, bool network) {
    std::vector<MountEntry> mounts = ParseMountTable(_readMountTable());
    if (mounts.empty()) {
        mounts = StorageVolumes();
    }
    for (const QString& path : ComputerPlaces(mounts, network)) {
        node->addChild(
            MakeNode(NodeKind::Folder, QDir::toNativeSeparators(path), path, network ? imgNetwork : imgFolder));
    }
    if (network && node->childCount() == 0) {
        // Said in the tree instead of an empty node: no share is mounted (nothing is browsed for).
        auto* none = new QTreeWidgetItem(QStringList{tr("（マウントされたネットワーク共有はありません）")});
        none->setData(0, kKindRole, static_cast<int>(NodeKind::Network));
        none->setData(0, kLoadedRole, true);
        none->setFlags(Qt::NoItemFlags);
        none->setToolTip(0, NetworkHint());
        node->addChild(none);
    }
}

QString TShellTreeView::NetworkHint() {
    return tr("このコンピューターにマウントされたネットワーク共有（NFS、SMB/CIFS、SSHFS など）です。"
              "ほかのコンピューターを探して一覧にすることはしません。");
}

QString TShellTreeView::Path() const {
    const QTreeWidgetItem* node = currentItem();
    return node == nullptr ? QString() : QDir::toNativeSeparators(NodePath(node));
}

// The deepest node known so far whose folder holds `path`, after opening the fixed nodes near the root.
QTreeWidgetItem* TShellTreeView::Anchor(const QString& path) {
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
    for (QTreeWidgetItem* up = node->parent(); up != nullptr; up = up->parent()) {
        up->setExpanded(true);
    }
    setCurrentItem(node);
    ScrollToCurrent();
    return true;
}

void TShellTreeView::ScrollToCurrent() {
    QTreeWidgetItem* node = currentItem();
    if (node == nullptr) {
        return;
    }
    // The outermost parents first, as far as they fit, then the folder itself: it shows where it lies.
    QTreeWidgetItem* outer = node;
    while (outer->parent() != nullptr) {
        outer = outer->parent();
    }
    scrollToItem(outer, QAbstractItemView::PositionAtTop);
    scrollToItem(node, QAbstractItemView::EnsureVisible);
}

void TShellTreeView::showEvent(QShowEvent* event) {
    QTreeWidget::showEvent(event);
    // A folder selected before the window had its size was scrolled for a viewport that was not there yet.
    ScrollToCurrent();
}

} // namespace quivet
