/*
 * Asks the user for one file through a modal Qt file dialog, either to open an existing file or to
 * name a file to save. Both go through Ask, and the two differ only in the accept mode and the
 * file mode.
 */
#include "widgets/file_dialogs.h"

#include "widgets/screen_fit.h"

#include <QDir>
#include <QFileDialog>

namespace quivet {
namespace {

QString Ask(QWidget* parent, const FileQuestion& question, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(question.defaultSuffix);
    dialog.setNameFilters(question.filters);
    // An index outside the filter list is ignored, and the dialog keeps its own default filter.
    if (question.selectedFilter >= 0 && question.selectedFilter < question.filters.size()) {
        dialog.selectNameFilter(question.filters[question.selectedFilter]);
    }
    if (!question.initialFile.isEmpty()) {
        dialog.selectFile(QDir::fromNativeSeparators(question.initialFile));
    }
    PlaceOnScreen(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    // Paths go into the dialog with forward slashes and come back in the platform's native form.
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace

QString AskFileToOpen(QWidget* parent, const FileQuestion& question) {
    return Ask(parent, question, QFileDialog::AcceptOpen);
}

QString AskFileToSave(QWidget* parent, const FileQuestion& question) {
    return Ask(parent, question, QFileDialog::AcceptSave);
}

} // namespace quivet
