// The folder-list panel's commands: showing it, loading and saving lists, adding folders, its pop-up menu.
#include "app/main_window.h"
#include "widgets/action_mirror.h"

#include "app/folder_list_panel.h"
#include "settings/add_folder_to_list.h"
#include "settings/folder_list_file.h"
#include "widgets/file_dialogs.h"
#include "widgets/qt_text.h"
#include "widgets/shell_tree_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include <stdexcept>

namespace quivet {
namespace {

QStringList FolderListFilters() {
    return {QCoreApplication::translate("quivet::TfrmQuivet", "フォルダリスト (*.fl)")};
}

} // namespace

// The file holds either options or a folder list. The options branch returns early without
// touching the panel's entries.
void TfrmQuivet::LoadListFile(const QString& fileName) {
    const ListFileContents contents = quivet::LoadListFile(StdStr(fileName));
    if (contents.isOptionFile) {
        ApplyOptions(contents.options);
        // Both branches mark the options valid, so an option file and a folder list count alike as
        // loaded settings.
        _quivetOption.IsValid = true;
        // The file chose its own root: the caller's showing of the panel must not override it.
        _suppressFolderList = true;
        return;
    }
    _quivetOption.IsValid = true;
    // SetItems replaces every entry, so entries added by hand before are gone.
    FolderList1->SetItems(contents.folders);
    if (contents.selected) {
        // The stored index goes straight to SelectOnly, which selects nothing when the index is
        // past the last entry.
        FolderList1->SelectOnly(static_cast<int>(*contents.selected));
    }
}

void TfrmQuivet::AddFolderToList(const QString& text) {
    // Works on a copy: quivet::AddFolderToList edits the vector, and then only the differences are
    // applied to the widget, so existing rows keep their check marks and their place instead of
    // being rebuilt.
    std::vector<ListItem> items = FolderList1->Items();
    const std::size_t before = items.size();
    const std::optional<std::size_t> selected = quivet::AddFolderToList(items, StdStr(text));
    // The list either gained one entry at its end or an existing entry took over the letter case of `text`.
    for (std::size_t i = 0; i < before; ++i) {
        QTreeWidgetItem* item = FolderList1->topLevelItem(static_cast<int>(i));
        // Only a caption that changed is rewritten; setText on an entry emits itemChanged and so
        // EntryStateChanged.
        if (StdStr(item->text(0)) != items[i].caption) {
            item->setText(0, QStr(items[i].caption));
        }
    }
    // New entries come last and keep the check mark that AddFolderToList gave them.
    for (std::size_t i = before; i < items.size(); ++i) {
        FolderList1->Append(QStr(items[i].caption), items[i].checked);
    }
    // Afterwards only the added or matched entry is selected; when AddFolderToList returns no
    // index, nothing is.
    FolderList1->clearSelection();
    if (selected) {
        FolderList1->SelectOnly(static_cast<int>(*selected));
    }
}

QString TfrmQuivet::CheckedFolderText() const {
    return QStr(quivet::CheckedFolderText(FolderList1->Items()));
}

void TfrmQuivet::actFolderListExecute() {
    // The flag is one-shot: LoadListFile sets it for an option file, and the first trigger after
    // that only clears it.
    if (_suppressFolderList) {
        _suppressFolderList = false;
        return;
    }
    mnuFolderList->menuAction()->setVisible(true);
    // The tree and the panel share one pane, so showing the panel hides the tree; a second trigger
    // while the panel is already shown changes nothing here.
    if (!ShellTreeView1->isHidden()) {
        FolderList1->show();
        ShellTreeView1->hide();
    }
    ShowOnButton(ToolButton8, actFolderList);
    // Must come after the swap: FolderList1Change returns at once while the panel is hidden, and
    // here it updates the status text and the start buttons for the panel.
    FolderList1Change();
}

void TfrmQuivet::HideFolderList() {
    mnuFolderList->menuAction()->setVisible(false);
    // The reverse of actFolderListExecute; the menu entry is hidden even when the panel already
    // was.
    if (IsFolderListShown()) {
        ShellTreeView1->show();
        FolderList1->hide();
    }
}

void TfrmQuivet::FolderList1Change() {
    // While the tree is shown the hidden panel decides nothing; during a run nothing changes either.
    if (IsRunning() || !IsFolderListShown()) {
        return;
    }
    const QTreeWidgetItem* selected = FolderList1->FirstSelected();
    SetStatusText(selected != nullptr ? selected->text(0) : QString());
    // A run needs at least one checked entry; selected but unchecked entries do not count. The
    // trial action always follows the start action's state.
    actStart->setEnabled(FolderList1->CheckedCount() > 0);
    actTest->setEnabled(actStart->isEnabled());
}

void TfrmQuivet::ShellTreeView1Change() {
    if (IsRunning() || IsFolderListShown()) {
        return;
    }
    const QString path = ShellTreeView1->Path();
    SetStatusText(path);
    // In tree mode a run needs a path that exists as a folder now; an empty path or a deleted
    // folder disables both actions.
    actStart->setEnabled(!path.isEmpty() && QFileInfo(path).isDir());
    actTest->setEnabled(actStart->isEnabled());
}

void TfrmQuivet::FolderListPopup() {
    // Called each time mnuFolderList is about to show, so the enabled states match the entries at
    // that moment, whether the menu opens from the File menu or by a right click on the panel.
    const bool hasItems = FolderList1->topLevelItemCount() > 0;
    const bool hasSelection = FolderList1->FirstSelected() != nullptr;
    actSaveList->setEnabled(hasItems);
    actCheckAll->setEnabled(hasItems);
    actSelectAll->setEnabled(hasItems);
    actDeleteItems->setEnabled(hasSelection);
    actMoveUp->setEnabled(hasSelection);
    actMoveDown->setEnabled(hasSelection);
    actAddFolder->setEnabled(true);
}

void TfrmQuivet::actOpenListExecute() {
    const QString fileName = AskFileToOpen(this, {QStringLiteral("fl"), FListFile, FolderListFilters(), 0});
    if (fileName.isEmpty()) {
        return;
    }
    // FListFile is set before the load, so it keeps the chosen name even when loading throws.
    FListFile = fileName;
    try {
        LoadListFile(fileName);
    } catch (const std::exception& error) {
        ShowError(QString::fromStdString(error.what()));
        return;
    }
    // The panel is shown only when the loaded list has entries; an option file that leaves the
    // list empty does not trigger it.
    if (FolderList1->topLevelItemCount() > 0) {
        actFolderList->trigger();
    }
}

void TfrmQuivet::actSaveListExecute() {
    const QString fileName = AskFileToSave(this, {QStringLiteral("fl"), FListFile, FolderListFilters(), 0});
    if (fileName.isEmpty()) {
        return;
    }
    FListFile = fileName;
    try {
        // A failed write is reported, but FListFile has already taken the new name.
        WriteFolderListFile(StdStr(fileName), FolderList1->Items());
    } catch (const std::exception& error) {
        ShowError(QString::fromStdString(error.what()));
    }
}

void TfrmQuivet::actAddFolderExecute() {
    const QString folder = QFileDialog::getExistingDirectory(this);
    if (!folder.isEmpty()) {
        // Native separators, as for dropped folders, so the same folder arrives in the same form
        // whichever way it is added.
        AddFolderToList(QDir::toNativeSeparators(folder));
        FolderList1->setFocus();
    }
}

void TfrmQuivet::FolderList1ColumnClick(int) {
    // The flag flips after each sort, so successive clicks alternate the order.
    FolderList1->SortByCaption(_sortDescending);
    _sortDescending = !_sortDescending;
}

} // namespace quivet
