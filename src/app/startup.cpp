// FormCreate: the window's built-in defaults, then the command line: path argument, switches, unattended start.
#include "app/main_window.h"
#include "widgets/action_mirror.h"

#include "app/folder_list_panel.h"
#include "launch/command_line.h"
#include "launch/path_argument.h"
#include "run/results_model.h"
#include "settings/option_file.h"
#include "widgets/qt_text.h"
#include "widgets/shell_tree_view.h"

#include <QFileInfo>
#include <QToolButton>

#include <exception>

namespace quivet {
namespace {

TreeRoot TreeRootOf(RootChoice choice) {
    switch (choice) {
    case RootChoice::Desktop:
        return TreeRoot::Desktop;
    case RootChoice::MyDocument:
        return TreeRoot::Personal;
    case RootChoice::MyNetwork:
        return TreeRoot::Network;
    default:
        return TreeRoot::MyComputer;
    }
}

std::vector<std::string> StdArguments(const QStringList& arguments) {
    std::vector<std::string> result;
    for (const QString& argument : arguments) {
        result.push_back(StdStr(argument));
    }
    return result;
}

} // namespace

void TfrmQuivet::FormCreate(const QStringList& arguments) {
    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreateCentralArea();
    CreateStatusBar();
    setAcceptDrops(true);

    actStart->setEnabled(false);
    actTest->setEnabled(false); // kept enabled together with actStart
    actStop->setEnabled(false);
    actMyComputer->trigger();
    actSFile->trigger();
    actNDate->trigger();
    actODate->trigger();
    _results->Clear();

    const CommandLine commandLine = ParseCommandLine(StdArguments(arguments));
    SetSubFolderChoice(commandLine.subFile, commandLine.subFolder);
    mnuUpdateToRoot->setChecked(commandLine.updateToRoot);
    SelectStartMode();

    _quivetOption = ClearedOption();
    _quivetOption.StampExifFile = false;
    _quivetOption.StampExifSeconds = 2;
    _quivetOption.SimulationMode = 0;
    mnuIsStampWithoutFiles->setChecked(commandLine.stampWithoutFiles);
    _quivetOption.StampWithoutFiles = commandLine.stampWithoutFiles ? 1 : 0;

    if (commandLine.pathArgument) {
        ApplyPathArgument(*commandLine.pathArgument);
        ApplySwitches(commandLine);
        // "/mt", "/ms": the mode the start button opens in (the desktop's actions on a folder), over a settings file's.
        if (commandLine.mode == StartMode::Simulation) {
            SelectTestMode();
        } else if (commandLine.mode == StartMode::Normal) {
            SelectStartMode();
        }
        StartUnattended(commandLine);
    }
    // These two always follow the command line, also over an option settings file named on it.
    SetSubFolderChoice(commandLine.subFile, commandLine.subFolder);
    if (_vstUtils == nullptr) {
        CreateTreeView();
    }
    _creating = false;
}

void TfrmQuivet::ApplyPathArgument(const std::string& argument) {
    // Start-up goes on with whatever was set when the path cannot be used.
    try {
        const PathArgumentAction action = DecidePathArgument(argument);
        if (action.showHidden) {
            ShellTreeView1->SetShowHidden(true);
        }
        if (!action.selectFolder.empty()) {
            ShellTreeView1->SelectPath(QStr(action.selectFolder));
        }
        if (!action.listFile.empty()) {
            FListFile = QStr(action.listFile);
            LoadListFile(FListFile);
            if (FolderList1->topLevelItemCount() > 0) {
                actFolderList->trigger();
            }
        }
    } catch (const std::exception& error) {
        // Ignored by a window that someone sees; an unattended run must not start on a half-loaded file.
        _pathArgumentError = QString::fromUtf8(error.what());
    }
}

void TfrmQuivet::ApplySwitches(const CommandLine& commandLine) {
    SwitchState state = SwitchStateFromOption(CollectOptions());
    state.clip = _clip;
    state.resultFileName = StdStr(ResultFileName);
    // A root switch naming another root than the current one rebuilds the tree, dropping the path's selection.
    for (const CommandSwitch& commandSwitch : commandLine.switches) {
        if (commandSwitch.kind != SwitchKind::Root) {
            continue;
        }
        QAction* rootAction = RootActionOf(TreeRootOf(commandSwitch.root));
        if (ToolButton8->defaultAction() != rootAction) {
            rootAction->trigger();
        }
    }
    ApplySwitchPass(state, commandLine);
    ApplySwitchState(state);
}

void TfrmQuivet::ApplySwitchState(const SwitchState& state) {
    actSFile->setChecked(state.ignoreSpecialFile);
    actNDate->setChecked(state.stampNewUpdate);
    actUDate->setChecked(state.stampOldUpdate);
    actCDate->setChecked(state.stampNewCreate);
    actODate->setChecked(state.stampOldCreate);
    // The buttons show the mode that is on; with both modes of a pair off they stay as they were.
    if (state.stampNewUpdate || state.stampOldUpdate) {
        ShowOnButton(ToolButton6, state.stampOldUpdate ? actUDate : actNDate);
    }
    if (state.stampNewCreate || state.stampOldCreate) {
        ShowOnButton(ToolButton7, state.stampNewCreate ? actCDate : actODate);
    }
    mnuZipLzh->setChecked(state.stampZipLzh);
    SetSubFolderChoice(state.ignoreSubFile, state.ignoreSubFolder);
    mnuUpdateToRoot->setChecked(state.updateToRoot);
    mnuIsStampWithoutFiles->setChecked(state.stampWithoutFiles);
    _clip = state.clip;
    ResultFileName = QStr(state.resultFileName);
}

void TfrmQuivet::StartUnattended(const CommandLine& commandLine) {
    _start = false;
    if (!commandLine.start) {
        return;
    }
    if (!_pathArgumentError.isEmpty()) {
        _unattendedStartError = _pathArgumentError;
        return;
    }
    if (!QFileInfo(ShellTreeView1->Path()).isDir()) {
        _unattendedStartError = commandLine.pathArgument
                                    ? QStr(*commandLine.pathArgument) + QStringLiteral(": folder not found")
                                    : QStringLiteral("no folder is selected");
        return;
    }
    CreateTreeView(); // a run needs it
    SetSubFolderChoice(commandLine.subFile, commandLine.subFolder);
    if (*commandLine.start == StartMode::Simulation) {
        SelectTestMode();
    }
    // Set first, so that a run that cannot start says why on standard error instead of in a dialog.
    _start = true;
    actStart->trigger();
    _start = IsRunning();
}

} // namespace quivet
