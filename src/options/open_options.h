// The main window's command that opens the options dialog: settings-file question, dialog, apply on OK.
#pragma once

#include "engine/quivet_option.h"
#include "options/frm_option.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace quivet {

// Whether the Shift key is held down right now.
bool ShiftKeyHeld();

struct OptionsDialogContext {
    RootCaptions rootCaptions; // the window's root actions
    QString updateToRootCaption =
        QCoreApplication::translate("quivet::TfrmOPTION", "ルートまで上位フォルダを更新する(&R)"); // mnuUpdateToRoot
    bool shiftHeld = false; // asks for a settings file even when valid
    bool askForFile = true; // false: the dialog opens at once with the window's options (the Settings command)
    QString* optionFileName = nullptr;                      // FListFile: offered, and set to the choice
    std::function<void(const TQuivetOption&)> applyOptions; // ApplyOptions
    std::function<void(const QString& message)> showError;  // the error box; empty: a message box
};

// Fills `dialog` with `collected` (the window's CollectOptions). While `collected.IsValid` is off (nothing
// was loaded or confirmed yet) or Shift is held, a settings file may be chosen first and shown instead; a
// file that cannot be read is reported and the dialog is not shown. On OK the dialog's record goes to
// applyOptions and true is returned; Cancel changes nothing.
bool OpenOptionsDialog(TfrmOPTION& dialog, const TQuivetOption& collected, OptionsDialogContext& context);

} // namespace quivet
