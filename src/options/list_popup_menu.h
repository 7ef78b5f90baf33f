// The pop-up menu shared by the folder and pattern lists, with its keyboard shortcuts.
#pragma once

#include <QObject>

#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QPoint;
class QTreeWidget;
class QWidget;

namespace quivet {

class TListPopupMenu : public QObject {
    Q_OBJECT
public:
    enum class Command { CheckAll, SelectAll, Delete, MoveUp, MoveDown };

    // `window` carries the shortcuts; `shownList` names the list of the page shown (nullptr: none).
    TListPopupMenu(QWidget* window, std::function<QTreeWidget*()> shownList);

    // Serves every list that should offer the menu on its context-menu request.
    void Attach(QTreeWidget* list);
    QMenu* Menu() const { return _menu; }
    // Runs a command on `list`; each command checks its own condition and otherwise does nothing.
    void Run(Command command, QTreeWidget* list);

signals:
    // A command changed the entries or their order.
    void ListChanged(QTreeWidget* list);

private:
    void OpenOn(QTreeWidget* list, const QPoint& globalPos);
    QAction* AddItem(const QString& objectName, const QString& caption, Command command);
    void AddShortcut(QWidget* window, const QKeySequence& key, Command command);

    QMenu* _menu = nullptr;
    QTreeWidget* _target = nullptr;
    std::function<QTreeWidget*()> _shownList;
    QAction* _check = nullptr;
    QAction* _select = nullptr;
    QAction* _delete = nullptr;
    QAction* _up = nullptr;
    QAction* _down = nullptr;
};

} // namespace quivet
