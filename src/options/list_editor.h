// A check-box list with an edit box, a "..." button and Replace, Add and Delete: the folder and pattern editors.
#pragma once

#include "options/list_button_states.h"

#include <QIcon>
#include <QObject>

#include <string>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace quivet {

struct ListEditorNames {
    QString list;          // lvwFolderList
    QString columnCaption; // "フォルダ名"
    QString edit;          // txtFolder
    QString browse;        // cmdFolder
    QString replace;       // cmdFolderReplace
    QString add;           // cmdFolderAdd
    QString remove;        // cmdFolderDelete
    QString removeCaption; // "削除(&E)"
};

class TListEditor : public QObject {
    Q_OBJECT
public:
    // Creates the controls, laid out in one box that is a child of `parent`.
    TListEditor(ListEditorKind kind, const ListEditorNames& names, const QIcon& entryIcon, QWidget* parent);

    QWidget* Widget() const { return _box; }

    QTreeWidget* List() const { return _list; }
    QLineEdit* Edit() const { return _edit; }
    QPushButton* BrowseButton() const { return _browse; }

    void Fill(const std::string& listText);
    std::string Text() const;

    // Switches the list, the edit box and the "..." button on or off.
    void SetActive(bool active);
    // Empties the edit box (the buttons follow).
    void ClearEdit();
    // Puts a chosen folder or pattern into the edit box and gives it the focus.
    void Offer(const QString& text);

    void UpdateButtons();

protected:
    // Enter in the edit box adds its text (or, when it cannot be added, goes to the dialog's default button).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False, after telling the user why, when the edit box holds a pattern that does not compile.
    bool AcceptablePattern();
    void SelectItem();
    void ReplaceClick();
    void AddClick();
    void DeleteClick();
    int FirstSelectedRow() const;

    ListEditorKind _kind;
    bool _active = false;
    QIcon _entryIcon;
    QWidget* _box;
    QTreeWidget* _list;
    QLineEdit* _edit;
    QPushButton* _browse;
    QPushButton* _replace;
    QPushButton* _add;
    QPushButton* _remove;
};

} // namespace quivet
