// Between the window's menus, tool bars and lists and an options record; the options submenu.
#include "app/main_window.h"

#include "app/folder_list_panel.h"
#include "launch/environment_text.h"
#include "options/open_options.h"
#include "settings/list_text.h"
#include "settings/option_file.h"
#include "widgets/file_dialogs.h"
#include "widgets/qt_text.h"
#include "widgets/shell_tree_view.h"

#include <QFileInfo>
#include <QToolButton>

#include <stdexcept>

namespace quivet {

TQuivetOption TfrmQuivet::CollectOptions() const {
    TQuivetOption o;
    o.Version = _quivetOption.Version;
    o.IsValid = _quivetOption.IsValid;
    const QAction* root = ToolButton8->defaultAction();
    o.IsDesktop = root == actDesktop;
    o.IsMyDocument = root == actPersonal;
    o.IsMyComputer = root == actMyComputer;
    o.IsMyNetwork = root == actNetwork;
    o.IsFolderList = root == actFolderList;
    o.SelectedFolder = StdStr(ShellTreeView1->Path());
    o.FolderListItems = ListItemsToText(FolderList1->Items());
    o.IgnoreSpecialFile = actSFile->isChecked();
    o.StampNewUpdate = actNDate->isChecked();
    o.StampOldUpdate = actUDate->isChecked();
    o.StampNewCreate = actCDate->isChecked();
    o.StampOldCreate = actODate->isChecked();
    o.StampZipLzh = mnuZipLzh->isChecked();
    o.IgnoreSubFile = mnuSubFile->isChecked();
    o.IgnoreSubFolder = mnuSubFolder->isChecked();
    if (_quivetOption.IsValid) {
        o.ClipLogList = _quivetOption.ClipLogList;
        o.SaveLogFile = _quivetOption.SaveLogFile;
        o.LogFileName = _quivetOption.LogFileName;
        o.EmptyFolderTime = _quivetOption.EmptyFolderTime;
        o.FileSizeBytes = _quivetOption.FileSizeBytes;
    } else {
        // Nothing was loaded yet: the log settings are the command line's.
        o.ClipLogList = _clip;
        o.SaveLogFile = !ResultFileName.isEmpty();
        o.LogFileName = StdStr(ResultFileName);
        o.EmptyFolderTime = kDefaultEmptyFolderTime;
        o.FileSizeBytes = 1;
    }
    o.StampDateFile = _quivetOption.StampDateFile;
    o.StampEmptyFolder = _quivetOption.StampEmptyFolder;
    o.IgnoreFileSize = _quivetOption.IgnoreFileSize;
    o.IgnoreExcludePath = _quivetOption.IgnoreExcludePath;
    o.ExcludePathItems = _quivetOption.ExcludePathItems;
    o.UpdateToRoot = mnuUpdateToRoot->isChecked();
    o.StampExifFile = _quivetOption.StampExifFile;
    o.StampExifSeconds = _quivetOption.StampExifSeconds;
    o.StampMediaFile = _quivetOption.StampMediaFile;
    o.SimulationMode = ToolButton2->defaultAction() == actTest ? 1 : 0;
    o.StampWithoutFiles = mnuIsStampWithoutFiles->isChecked() ? 1 : 0;
    o.IgnoreFutureDates = _quivetOption.IgnoreFutureDates;
    o.FutureDateDays = _quivetOption.FutureDateDays;
    return o;
}

void TfrmQuivet::ApplyOptions(const TQuivetOption& option) {
    _quivetOption = option;

    if (option.IsDesktop || option.IsMyDocument || option.IsMyComputer || option.IsMyNetwork) {
        const TreeRoot root = option.IsDesktop      ? TreeRoot::Desktop
                              : option.IsMyDocument ? TreeRoot::Personal
                              : option.IsMyComputer ? TreeRoot::MyComputer
                                                    : TreeRoot::Network;
        mnuRootClick(RootActionOf(root));
    } else if (option.IsFolderList) {
        actFolderList->trigger();
    }

    const QString selected = QStr(option.SelectedFolder);
    if (!option.IsMyDocument && QFileInfo(selected).isDir() && selected != ShellTreeView1->Path()) {
        // The documents root holds only what lies below it; the desktop reaches every folder.
        if (ShellTreeView1->Root() == TreeRoot::Personal) {
            ShellTreeView1->SetRoot(TreeRoot::Desktop);
        }
        ShellTreeView1->SelectPath(selected);
    }

    FolderList1->SetItems(TextToListItems(option.FolderListItems));
    actSFile->setChecked(option.IgnoreSpecialFile);

    auto applyPair = [](QAction* newest, QAction* oldest, bool newestOn, bool oldestOn) {
        if (newestOn || oldestOn) {
            QAction* chosen = newestOn ? newest : oldest;
            chosen->setChecked(false);
            chosen->trigger();
        } else {
            newest->setChecked(false);
            oldest->setChecked(false);
        }
    };
    applyPair(actNDate, actUDate, option.StampNewUpdate, option.StampOldUpdate);
    applyPair(actCDate, actODate, option.StampNewCreate, option.StampOldCreate);

    mnuZipLzh->setChecked(option.StampZipLzh);
    SetSubFolderChoice(option.IgnoreSubFile, option.IgnoreSubFolder);
    _clip = option.ClipLogList;
    ResultFileName = option.SaveLogFile ? QStr(ExpandEnvironmentText(option.LogFileName)) : QString();
    mnuUpdateToRoot->setChecked(option.UpdateToRoot);
    if (option.SimulationMode == 0) {
        SelectStartMode();
    } else if (option.SimulationMode == 1) {
        SelectTestMode();
    }
    mnuIsStampWithoutFiles->setChecked(option.StampWithoutFiles != 0);
}

void TfrmQuivet::actSaveOptionsExecute() {
    const QString fileName =
        AskFileToSave(this, {QStringLiteral("fl"), FListFile, {tr("オプション設定ファイル (*.fl)")}, 0});
    if (fileName.isEmpty()) {
        return;
    }
    FListFile = fileName;
    try {
        WriteOptionFile(StdStr(fileName), CollectOptions());
    } catch (const std::exception& error) {
        ShowError(QString::fromStdString(error.what()));
    }
}

void TfrmQuivet::actOpenOptionsExecute() {
    if (!_frmOption) {
        _frmOption = new TfrmOPTION(this);
    }
    OptionsDialogContext context;
    context.rootCaptions = {actDesktop->text(), actPersonal->text(), actMyComputer->text(), actNetwork->text(),
                            actFolderList->text()};
    context.updateToRootCaption = mnuUpdateToRoot->text();
    context.shiftHeld = ShiftKeyHeld();
    context.optionFileName = &FListFile;
    context.applyOptions = [this](const TQuivetOption& option) { ApplyOptions(option); };
    context.showError = [this](const QString& message) { ShowError(message); };
    OpenOptionsDialog(*_frmOption, CollectOptions(), context);
}

} // namespace quivet
