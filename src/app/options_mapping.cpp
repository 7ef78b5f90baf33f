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

#include <vector>

#include <stdexcept>

namespace quivet {

// The binding table: the window's controls that each follow one option field. CollectOptions reads them and
// ApplyOptions sets them; every field not bound here is kept as the window last got it (from a settings file or
// the options dialog), for the window shows it nowhere.
std::vector<TfrmQuivet::OptionBinding> TfrmQuivet::OptionBindings() const {
    return {
        // The root: the action the root button shows.
        {&TQuivetOption::IsDesktop, actDesktop, OptionBinding::Root},
        {&TQuivetOption::IsMyDocument, actPersonal, OptionBinding::Root},
        {&TQuivetOption::IsMyComputer, actMyComputer, OptionBinding::Root},
        {&TQuivetOption::IsMyNetwork, actNetwork, OptionBinding::Root},
        {&TQuivetOption::IsFolderList, actFolderList, OptionBinding::Root},
        // Check marks of menus and tool buttons.
        {&TQuivetOption::IgnoreSpecialFile, actSFile, OptionBinding::Check},
        {&TQuivetOption::StampNewUpdate, actNDate, OptionBinding::Check},
        {&TQuivetOption::StampOldUpdate, actUDate, OptionBinding::Check},
        {&TQuivetOption::StampNewCreate, actCDate, OptionBinding::Check},
        {&TQuivetOption::StampOldCreate, actODate, OptionBinding::Check},
        {&TQuivetOption::StampZipLzh, mnuZipLzh, OptionBinding::Check},
        {&TQuivetOption::IgnoreSubFile, mnuSubFile, OptionBinding::Check},
        {&TQuivetOption::IgnoreSubFolder, mnuSubFolder, OptionBinding::Check},
        {&TQuivetOption::UpdateToRoot, mnuUpdateToRoot, OptionBinding::Check},
    };
}

TQuivetOption TfrmQuivet::CollectOptions() const {
    TQuivetOption o = _quivetOption;
    for (const OptionBinding& binding : OptionBindings()) {
        o.*binding.field = binding.kind == OptionBinding::Root ? ToolButton8->defaultAction() == binding.action
                                                               : binding.action->isChecked();
    }
    o.SelectedFolder = StdStr(ShellTreeView1->Path());
    o.FolderListItems = ListItemsToText(FolderList1->Items());
    o.SimulationMode = _runMode == RunMode::Trial ? 1 : 0;
    o.StampWithoutFiles = mnuIsStampWithoutFiles->isChecked() ? 1 : 0;
    if (!_quivetOption.IsValid) {
        // Nothing was loaded yet: the log settings are the command line's.
        o.ClipLogList = _clip;
        o.SaveLogFile = !ResultFileName.isEmpty();
        o.LogFileName = StdStr(ResultFileName);
        o.EmptyFolderTime = kDefaultEmptyFolderTime;
        o.FileSizeBytes = 1;
    }
    return o;
}

void TfrmQuivet::ApplyOptions(const TQuivetOption& option) {
    _quivetOption = option;

    // The root: the last one that is on wins, as in the options dialog.
    QAction* root = nullptr;
    for (const OptionBinding& binding : OptionBindings()) {
        if (binding.kind == OptionBinding::Root && option.*binding.field) {
            root = binding.action;
        }
    }
    if (root == actFolderList) {
        actFolderList->trigger();
    } else if (root != nullptr) {
        mnuRootClick(root);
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

    for (const OptionBinding& binding : OptionBindings()) {
        if (binding.kind == OptionBinding::Check) {
            binding.action->setChecked(option.*binding.field);
        }
    }
    // The rules between bound controls: a date pair's newest wins and is shown through its own command (which
    // puts it on the tool button and ends a typed date); of the two sub-folder limits the stricter wins.
    for (auto [newest, oldest] : {std::pair{actNDate, actUDate}, std::pair{actCDate, actODate}}) {
        if (QAction* chosen = newest->isChecked() ? newest : oldest->isChecked() ? oldest : nullptr) {
            newest->setChecked(false);
            oldest->setChecked(false);
            chosen->trigger();
        }
    }
    SetSubFolderChoice(option.IgnoreSubFile, option.IgnoreSubFolder);

    _clip = option.ClipLogList;
    ResultFileName = option.SaveLogFile ? QStr(ExpandEnvironmentText(option.LogFileName)) : QString();
    if (option.SimulationMode == 0) {
        SetRunMode(RunMode::Real);
    } else if (option.SimulationMode == 1) {
        SetRunMode(RunMode::Trial);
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
    OpenOptions(true);
}

void TfrmQuivet::actSettingsExecute() {
    OpenOptions(false);
}

void TfrmQuivet::OpenOptions(bool askForFile) {
    if (!_frmOption) {
        _frmOption = new TfrmOPTION(this);
    }
    OptionsDialogContext context;
    context.rootCaptions = {actDesktop->text(), actPersonal->text(), actMyComputer->text(), actNetwork->text(),
                            actFolderList->text()};
    context.updateToRootCaption = mnuUpdateToRoot->text();
    context.shiftHeld = _shiftHeld();
    context.askForFile = askForFile;
    context.optionFileName = &FListFile;
    context.applyOptions = [this](const TQuivetOption& option) { ApplyOptions(option); };
    context.showError = [this](const QString& message) { ShowError(message); };
    OpenOptionsDialog(*_frmOption, CollectOptions(), context);
}

} // namespace quivet
