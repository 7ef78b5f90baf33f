// ShellTreeView1: the folder tree under one of four roots; folders are listed when their node is opened.
#pragma once

#include <QTimer>
#include <QTreeWidget>

#include <functional>

class QFileSystemWatcher;
#include <string>

namespace quivet {

class ImageList;

enum class TreeRoot { Desktop, Personal, MyComputer, Network };

class TShellTreeView : public QTreeWidget {
    Q_OBJECT

public:
    explicit TShellTreeView(const ImageList& images, QWidget* parent = nullptr);

    TreeRoot Root() const { return _root; }
    // Rebuilds the tree from another root, with the root node selected; the current root leaves it alone.
    void SetRoot(TreeRoot root);

    // The native path of the selected node; empty for a virtual node (the computer, the network) or none.
    QString Path() const;
    // Opens the nodes down to a folder and selects it; false, with the selection unchanged, when the folder
    // is not reachable from the current root (missing, hidden while hidden folders are not shown, a link).
    bool SelectPath(const QString& path);

    bool ShowHidden() const { return _showHidden; }
    // Lists hidden folders from now on; the tree is rebuilt and keeps its selection.
    void SetShowHidden(bool on);

    // "デスクトップ", "ドキュメント", "コンピューター", "ネットワーク".
    static QString DisplayName(TreeRoot root);
    // What the network node holds: the shares mounted here (its tool tip; it says so when there are none).
    static QString NetworkHint();
    // The folder of a root, empty for the virtual ones.
    static QString RootFolder(TreeRoot root);

    // Lists every folder already listed again: new folders appear, removed ones go, and the selected folder
    // stays selected (or, when it is gone, the nearest folder above it that is still there). The folders of
    // open nodes are also watched and refreshed by themselves when the file system reports a change.
    void Refresh();

    // Where the computer node learns the mounted file systems (the text of /proc/self/mounts); tests give
    // a table of their own. The tree is rebuilt.
    void SetMountTable(std::function<std::string()> readTable);

signals:
    void PathChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class NodeKind { Folder, Desktop, Computer, Network };

    void Rebuild();
    QTreeWidgetItem* MakeNode(NodeKind kind, const QString& text, const QString& path, int image);
    void Populate(QTreeWidgetItem* node);
    void AddSubFolders(QTreeWidgetItem* node);
    void RefreshNode(QTreeWidgetItem* node);
    void RefreshChanged();
    void Watch(QTreeWidgetItem* node, bool on);
    void AddVolumes(QTreeWidgetItem* node, bool network);
    QTreeWidgetItem* Anchor(const QString& path);
    void ScrollToCurrent();
    static NodeKind Kind(const QTreeWidgetItem* node);
    static QString NodePath(const QTreeWidgetItem* node);

    const ImageList& _images;
    TreeRoot _root = TreeRoot::MyComputer;
    bool _showHidden = false;
    std::function<std::string()> _readMountTable;
    QFileSystemWatcher* _watcher;
    QTimer _changeTimer; // changes reported close together are refreshed once
};

} // namespace quivet
