/*
 * Builds one list editor: a check list, an edit box with a "..." button and a row of Replace, Add
 * and Delete buttons, all inside one box widget. Each change of text, selection, entries or active
 * state ends in UpdateButtons, which passes the current state to ComputeListButtonStates and
 * enables the three buttons from its result. Selecting a row copies its caption into the edit box;
 * Add and Replace write the edit text back into the list. For pattern editors, both refuse a text
 * that PatternComplaint objects to. An event filter turns Enter in the edit box into Add.
 */
#include "options/list_editor.h"

#include "options/check_list.h"
#include "options/list_commands.h"
#include "options/pattern_complaint.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

namespace quivet {

namespace {

QPushButton* CreateButton(QWidget* parent, const QString& objectName, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // With auto-default off, giving one of these buttons the focus does not make it the dialog's
    // default for Enter.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Members are built in their declaration order, which creates _box before the controls that take
// it as their parent.
TListEditor::TListEditor(ListEditorKind kind, const ListEditorNames& names, const QIcon& entryIcon, QWidget* parent)
    : QObject(parent), _kind(kind), _entryIcon(entryIcon), _box(new QWidget(parent)),
      _list(CreateCheckList(_box, names.list, names.columnCaption)), _edit(new QLineEdit(_box)),
      _browse(CreateButton(_box, names.browse, QStringLiteral("..."))),
      _replace(CreateButton(_box, names.replace, tr("置換(&R)"))), _add(CreateButton(_box, names.add, tr("追加(&A)"))),
      _remove(CreateButton(_box, names.remove, names.removeCaption)) {
    _edit->setObjectName(names.edit);
    // The browse button is as wide as its caption plus 16 pixels.
    _browse->setFixedWidth(_browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);

    auto* grid = new QGridLayout(_box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(_list, 0, 0, 1, 2);
    grid->addWidget(_edit, 1, 0);
    grid->addWidget(_browse, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {_replace, _add, _remove}) {
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(_list, &QTreeWidget::itemSelectionChanged, this, &TListEditor::SelectItem);
    connect(_edit, &QLineEdit::textChanged, this, &TListEditor::UpdateButtons);
    if (kind == ListEditorKind::Pattern) {
        // Patterns are accepted as typed; the tool tip tells why one would never match.
        connect(_edit, &QLineEdit::textChanged, _edit,
                [this](const QString& text) { _edit->setToolTip(PatternComplaint(text)); });
    }
    // The filter lets eventFilter see Enter before the dialog does.
    _edit->installEventFilter(this);
    connect(_replace, &QPushButton::clicked, this, &TListEditor::ReplaceClick);
    connect(_add, &QPushButton::clicked, this, &TListEditor::AddClick);
    connect(_remove, &QPushButton::clicked, this, &TListEditor::DeleteClick);
}

void TListEditor::Fill(const std::string& listText) {
    FillCheckList(_list, listText, _entryIcon);
}

std::string TListEditor::Text() const {
    return CheckListText(_list);
}

void TListEditor::SetActive(bool active) {
    _active = active;
    for (QWidget* widget :
         {static_cast<QWidget*>(_list), static_cast<QWidget*>(_edit), static_cast<QWidget*>(_browse)}) {
        widget->setEnabled(active);
    }
    // Refreshes the buttons, since an inactive editor offers none of them.
    UpdateButtons();
}

void TListEditor::ClearEdit() {
    _edit->clear();
    UpdateButtons();
}

void TListEditor::Offer(const QString& text) {
    _edit->setText(text);
    _edit->setFocus();
}

void TListEditor::UpdateButtons() {
    const ListButtonStates states =
        ComputeListButtonStates(_kind, {_active, _edit->text(), CheckListCaptions(_list), SelectedRows(_list)});
    _replace->setEnabled(states.replace);
    _add->setEnabled(states.add);
    _remove->setEnabled(states.remove);
}

int TListEditor::FirstSelectedRow() const {
    const std::vector<int> rows = SelectedRows(_list);
    return rows.empty() ? -1 : rows.front();
}

void TListEditor::SelectItem() {
    const int row = FirstSelectedRow();
    _edit->setText(row < 0 ? QString() : _list->topLevelItem(row)->text(0));
    // The text may not have changed while the selection did.
    UpdateButtons();
}

bool TListEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only a plain Enter with text in the box is handled; when Add is off, for instance
        // because the text is a duplicate, the key is consumed without adding anything.
        if (enter && key->modifiers() == Qt::NoModifier && !_edit->text().isEmpty()) {
            if (_add->isEnabled()) {
                AddClick();
            }
            return true; // the dialog's default button does not see it: the typed text is never dropped
        }
    }
    return QObject::eventFilter(watched, event);
}

bool TListEditor::AcceptablePattern() {
    if (_kind != ListEditorKind::Pattern) {
        return true;
    }
    const QString complaint = PatternComplaint(_edit->text());
    if (complaint.isEmpty()) {
        return true;
    }
    // The warning is modal through exec() and sits over the dialog window; focus then returns to
    // the edit box so that the pattern can be corrected.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quivet"), complaint, QMessageBox::Ok, _box->window());
    box.setObjectName(QStringLiteral("msgPatternRefused"));
    box.exec();
    _edit->setFocus();
    return false;
}

void TListEditor::ReplaceClick() {
    if (!AcceptablePattern()) {
        return;
    }
    const int row = FirstSelectedRow();
    // CanReplaceEntry also rejects row -1 and an empty box, so Replace with nothing selected
    // changes nothing.
    if (CanReplaceEntry(_kind, CheckListCaptions(_list), row, _edit->text())) {
        _list->topLevelItem(row)->setText(0, _edit->text());
    }
    UpdateButtons();
}

void TListEditor::AddClick() {
    const QString text = _edit->text();
    // Empty and duplicate texts are dropped before the pattern check, so no warning appears for
    // them.
    if (text.isEmpty() || FindEqualEntry(_kind, CheckListCaptions(_list), text) >= 0 || !AcceptablePattern()) {
        return;
    }
    QTreeWidgetItem* item = AppendCheckListEntry(_list, text, true, _entryIcon);
    // The selection change puts the new entry's caption, the same text, into the edit box.
    _list->clearSelection();
    _list->setCurrentItem(item);
    _list->scrollToItem(item);
    UpdateButtons();
}

void TListEditor::DeleteClick() {
    // Every selected row goes, and the buttons then follow the smaller selection.
    DeleteSelectedEntries(_list);
    UpdateButtons();
}

} // namespace quivet
