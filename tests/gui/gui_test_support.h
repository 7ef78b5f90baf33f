// Helpers of the GUI tests: the window's parts by object name, answers to modal dialogs, waiting for runs.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>

class QAction;
class QFileDialog;
class QToolButton;

namespace quivet {
class TfrmQuivet;
class TResultsModel;
class TFolderListPanel;
class TShellTreeView;
} // namespace quivet

namespace quivet::test {

// The child of `root` with this object name; the test stops at once when there is none.
template <class T = QWidget> T* Find(const QObject* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    if (!found) {
        qFatal("no control named %s", qPrintable(name));
    }
    return found;
}
template <class T = QWidget> T* Find(const QObject* root, const char* name) {
    return Find<T>(root, QString::fromLatin1(name));
}

// The named child; the test fails loudly (a null pointer would crash later) when it is missing.
QAction* Action(const QWidget& window, const char* name);
QToolButton* Button(const QWidget& window, const char* name);
TResultsModel* Results(const QWidget& window);
TFolderListPanel* Panel(const QWidget& window);
TShellTreeView* Tree(const QWidget& window);

// The next modal dialog, once it shows, is handed to `answer` (run inside the dialog's own loop).
void AnswerNextModal(std::function<void(QWidget* dialog)> answer);
void AnswerNextMessageBox(QMessageBox::StandardButton button);
// Chooses `fileName` in the next file dialog and confirms it; `inspect` may look at the dialog first.
void AnswerNextFileDialog(const QString& fileName, std::function<void(QFileDialog*)> inspect = {});

// Waits, processing events, until no run is in progress; false when it did not end in time.
bool WaitForRunEnd(const TfrmQuivet& window, int timeoutMs = 120000);

// The status text after a run without the row count and elapsed time that follow the end message.
QString EndMessage(const TfrmQuivet& window);

// Column 0 of every row, in list order.
QStringList RowPaths(const TResultsModel& model);
int RowOf(const TResultsModel& model, const QString& path);

QString Q(const std::string& text);

class TempDir;
// The bundled sample tree copied into `dir` with the file times git does not keep and the empty folder it
// cannot keep; returns the copy's path.
std::string CopySample(const TempDir& dir);
// The options a run over the sample shows every kind of row with: dates from names, empty folders dated,
// ".bak" files left out.
void UseSampleOptions(TfrmQuivet& window);

} // namespace quivet::test
