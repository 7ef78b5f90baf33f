/*
 * Opens the options dialog, optionally after a settings-file chooser. OpenOptionsDialog fills the
 * dialog with captions and the collected record. It may let ChooseOptionFile pick a .fl file whose
 * record replaces the collected one, then runs the dialog modally and passes its record to
 * applyOptions on OK. A file that cannot be read is reported through ReportError, which prefers
 * the context's showError over a message box.
 */
#include "options/open_options.h"

#include "options/page_scroller.h"
#include "settings/option_file.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

#include <exception>
#include <optional>

namespace quivet {

namespace {

std::optional<QString> ChooseOptionFile(QWidget* parent, const QString& initialName) {
    QFileDialog chooser(parent);
    chooser.setObjectName(QStringLiteral("dlgOpenOptionFile"));
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setDefaultSuffix(QStringLiteral("fl"));
    chooser.setNameFilter(QCoreApplication::translate("quivet::TfrmOPTION", "オプション設定ファイル (*.fl)"));
    if (!initialName.isEmpty()) {
        chooser.selectFile(initialName);
    }
    PlaceOnScreen(chooser, parent);
    // A closed chooser and an empty selection both count as no choice.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return chooser.selectedFiles().constFirst();
}

void ReportError(QWidget* parent, const OptionsDialogContext& context, const QString& message) {
    if (context.showError) {
        context.showError(message);
    } else {
        QMessageBox::critical(parent, QStringLiteral("Quivet"), message);
    }
}

} // namespace

bool ShiftKeyHeld() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool OpenOptionsDialog(TfrmOPTION& dialog, const TQuivetOption& collected, OptionsDialogContext& context) {
    QWidget* window = dialog.parentWidget();
    dialog.SetRootCaptions(context.rootCaptions);
    dialog.SetUpdateToRootCaption(context.updateToRootCaption);
    dialog.SetQuivetOption(collected);

    // A cancelled chooser keeps the collected record and still opens the dialog.
    if (context.askForFile && (!collected.IsValid || context.shiftHeld)) {
        const QString initialName = context.optionFileName ? *context.optionFileName : QString();
        if (const std::optional<QString> chosen = ChooseOptionFile(window, initialName)) {
            // The file name is set before reading, so it holds the choice even when the read then
            // fails.
            if (context.optionFileName) {
                *context.optionFileName = *chosen;
            }
            try {
                dialog.SetQuivetOption(ReadOptionFile(chosen->toStdString()));
            } catch (const std::exception& error) {
                ReportError(window, context, QString::fromUtf8(error.what()));
                return false;
            }
        }
    }

    PlaceOnScreen(dialog, window);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    if (context.applyOptions) {
        context.applyOptions(dialog.GetQuivetOption());
    }
    return true;
}

} // namespace quivet
