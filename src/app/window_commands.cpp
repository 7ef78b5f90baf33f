// The main window's commands that are not about runs: date modes, roots, start-button modes, help, About.
#include "app/main_window.h"

#include "app/data_location.h"
#include "app/folder_list_panel.h"
#include "widgets/action_mirror.h"
#include "widgets/shell_tree_view.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QUrl>

namespace quivet {

// Keeps two date-mode actions exclusive and shows the chosen one on its tool button; toggle false
// forces the chosen one on.
void TfrmQuivet::ChooseDateMode(QAction* chosen, QAction* other, QToolButton* button, bool toggle) {
    // The action has toggled itself already; while the window is being built the newest mode only turns on.
    if (!toggle) {
        chosen->setChecked(true);
    }
    // Only a mode that ended up checked clears its partner, so unchecking one can leave both off.
    if (chosen->isChecked()) {
        other->setChecked(false);
    }
    ShowOnButton(button, chosen);
}

void TfrmQuivet::actNDateExecute() {
    // While _creating, this mode is forced on rather than taken as toggled.
    ChooseDateMode(actNDate, actUDate, ToolButton6, !_creating);
}

void TfrmQuivet::actUDateExecute() {
    ChooseDateMode(actUDate, actNDate, ToolButton6, true);
}

void TfrmQuivet::actCDateExecute() {
    ChooseDateMode(actCDate, actODate, ToolButton7, true);
}

void TfrmQuivet::actODateExecute() {
    ChooseDateMode(actODate, actCDate, ToolButton7, true);
}

// Sets the tree's root and shows the chosen root action on its button.
void TfrmQuivet::RootActionExecute(QAction* action, TreeRoot root) {
    ShellTreeView1->SetRoot(root);
    ShowOnButton(ToolButton8, action);
}

// The root action is triggered before ShellTreeView1Change, so the refresh sees the new root.
void TfrmQuivet::mnuRootClick(QAction* rootAction) {
    HideFolderList();
    rootAction->trigger();
    ShellTreeView1Change();
}

// Maps a root to its action; a value outside the four cases falls back to the My Computer action.
QAction* TfrmQuivet::RootActionOf(TreeRoot root) const {
    switch (root) {
    case TreeRoot::Desktop:
        return actDesktop;
    case TreeRoot::Personal:
        return actPersonal;
    case TreeRoot::MyComputer:
        return actMyComputer;
    case TreeRoot::Network:
        return actNetwork;
    }
    return actMyComputer;
}

// E.g. subFile true and subFolder true leave mnuSubFolder checked and mnuSubFile unchecked.
void TfrmQuivet::SetSubFolderChoice(bool subFile, bool subFolder) {
    // The two exclude each other; with both asked for, not looking at sub-folders at all wins.
    mnuSubFolder->setChecked(subFolder);
    mnuSubFile->setChecked(subFile && !subFolder);
}

// Stores the mode; the start button switches only when no run is going and it does not already
// show that action.
void TfrmQuivet::SetRunMode(RunMode mode) {
    _runMode = mode;
    QAction* shown = mode == RunMode::Trial ? actTest : actStart;
    QAction* other = mode == RunMode::Trial ? actStart : actTest;
    if (!IsRunning() && ToolButton2->defaultAction() != shown) {
        SetStartButtonAction(shown);
    }
    // The menu entry offers the other mode, with that action's text and icon.
    mnuStartTest->setText(other->text());
    mnuStartTest->setIcon(other->icon());
}

void TfrmQuivet::SetStartButtonAction(QAction* action) {
    // The button is hidden while its action changes; its text is set after ShowOnButton, so the
    // tooltip is what it shows.
    ToolButton2->hide();
    ShowOnButton(ToolButton2, action);
    ToolButton2->setText(action->toolTip());
    ToolButton2->show();
}

QString TfrmQuivet::HelpFileName() const {
    // Japanese interface gets the Japanese guide; every other language gets the English one.
    const bool japanese = SystemInterfaceLanguage() == InterfaceLanguage::Japanese;
    return HelpGuideFile(QCoreApplication::applicationDirPath(),
                         QLocale(japanese ? QLocale::Japanese : QLocale::English));
}

void TfrmQuivet::mnuContentsClick() {
    const QString help = HelpFileName();
    // When the file cannot be opened, the dialog shows its path with native separators.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help))) {
        QMessageBox::critical(this, windowTitle(), tr("ヘルプを表示できません: ") + QDir::toNativeSeparators(help));
    }
}

void TfrmQuivet::mnuAboutClick() {
    const QString text =
        QStringList{
            QStringLiteral("Quivet Version ") + QStringLiteral(QUIVET_VERSION),
            QString(),
            tr("選択されたフォルダの更新日時を、下位フォルダの中で"),
            tr("最新のファイルの更新日時に合わせます。"),
            QString(),
            QStringLiteral(QUIVET_COPYRIGHT ". " QUIVET_LICENSE " License."),
        }
            .join(QLatin1Char('\n'));
    QMessageBox::information(this, tr("バージョン情報"), text);
}

void TfrmQuivet::ShowError(const QString& message) {
    // Error dialogs are titled Quivet, not with the window title.
    QMessageBox::critical(this, QStringLiteral("Quivet"), message);
}

} // namespace quivet
