/*
 * Finds the main window's parts by object name and stops the whole run with qFatal when one is
 * missing, so no test goes on with a null pointer. Modal dialogs are answered by a zero-delay
 * timer queued before the call that opens them. It fires inside the dialog's own loop, and when no
 * modal widget is up yet it looks again every 10 ms, up to 3000 more times. Runs are awaited by
 * processing events until IsRunning is false. The sample tree is copied from the source folder,
 * its file times restored from times.tsv, and an empty folder added.
 */
#include "gui_test_support.h"

#include "app/folder_list_panel.h"
#include "app/main_window.h"
#include "run/results_model.h"
#include "temp_dir.h"
#include "vocabulary/date_time.h"
#include "vocabulary/file_time_conversion.h"
#include "widgets/shell_tree_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quivet::test {
namespace {

// findChild searches recursively by default, so parts nested below menus or panels are found. The
// name is taken as Latin-1.
template <typename T> T* Named(const QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        qFatal("no child named %s", name);
    }
    return child;
}

// The first look comes with the dialog's own first event-loop turn, before any timer of the window is due.
void PollForModal(std::function<void(QWidget*)> answer, int triesLeft, int delayMs = 0) {
    // The answer is moved into each new timer rather than copied. With 3000 retries 10 ms apart,
    // qFatal comes after roughly 30 seconds without a modal widget.
    QTimer::singleShot(delayMs, [answer = std::move(answer), triesLeft]() mutable {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            answer(dialog);
        } else if (triesLeft > 0) {
            PollForModal(std::move(answer), triesLeft - 1, 10);
        } else {
            qFatal("no modal dialog appeared");
        }
    });
}

} // namespace

QAction* Action(const QWidget& window, const char* name) {
    return Named<QAction>(window, name);
}

QToolButton* Button(const QWidget& window, const char* name) {
    return Named<QToolButton>(window, name);
}

TResultsModel* Results(const QWidget& window) {
    auto* model = qobject_cast<TResultsModel*>(Named<QTreeView>(window, "ListView1")->model());
    if (model == nullptr) {
        qFatal("the results list has no results model");
    }
    return model;
}

TFolderListPanel* Panel(const QWidget& window) {
    return Named<TFolderListPanel>(window, "FolderList1");
}

TShellTreeView* Tree(const QWidget& window) {
    return Named<TShellTreeView>(window, "ShellTreeView1");
}

void AnswerNextModal(std::function<void(QWidget*)> answer) {
    PollForModal(std::move(answer), 3000);
}

void AnswerNextMessageBox(QMessageBox::StandardButton button) {
    AnswerNextModal([button](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box == nullptr) {
            qFatal("the modal dialog is no message box");
        }
        box->button(button)->click();
    });
}

void AnswerNextFileDialog(const QString& fileName, std::function<void(QFileDialog*)> inspect) {
    AnswerNextModal([fileName, inspect](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (files == nullptr) {
            qFatal("the modal dialog is no file dialog");
        }
        if (inspect) {
            inspect(files);
        }
        files->selectFile(fileName);
        static_cast<QDialog*>(files)->accept(); // QFileDialog::accept, reached through its public base
    });
}

bool WaitForRunEnd(const TfrmQuivet& window, int timeoutMs) {
    // qWaitFor processes events between its checks, so queued work of the run can progress while
    // it waits.
    return QTest::qWaitFor([&] { return !window.IsRunning(); }, timeoutMs);
}

QString EndMessage(const TfrmQuivet& window) {
    const QString status = window.StatusText();
    // The end message is the text before the first full-width opening parenthesis. A status
    // without one is returned whole.
    const qsizetype counts = status.indexOf(QStringLiteral("（"));
    return counts < 0 ? status : status.left(counts);
}

QStringList RowPaths(const TResultsModel& model) {
    QStringList paths;
    for (int row = 0; row < model.rowCount(); ++row) {
        paths.push_back(model.index(row, 0).data().toString());
    }
    return paths;
}

int RowOf(const TResultsModel& model, const QString& path) {
    // Row index of the first row whose column-0 text equals `path`, or -1 when no row does.
    return static_cast<int>(RowPaths(model).indexOf(path));
}

// "yyyy-MM-dd HH:mm:ss" in local time, as the sample's times.tsv writes it.
namespace {

// Reads six numbers in order into the fields, then converts that local date and time into a
// FileTime using the system time zone.
FileTime LocalTime(const std::string& text) {
    DateTimeFields fields;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &fields.year, &fields.month, &fields.day, &fields.hour,
                &fields.minute, &fields.second);
    return LocalDateTimeToFileTime(*EncodeDateTime(fields), SystemTimeZone());
}

} // namespace

// The sample tree copied, with the file times git does not keep, and the empty folder git cannot keep.
std::string CopySample(const TempDir& dir) {
    const std::string sample = dir / "sample";
    // QUIVET_SOURCE_DIR is a compile-time path. The copy is recursive, and the copied times.tsv is
    // removed so it does not appear as a sample file.
    std::filesystem::copy(QUIVET_SOURCE_DIR "/sample", sample, std::filesystem::copy_options::recursive);
    std::filesystem::remove(sample + "/times.tsv");
    dir.MakeFolder("sample/空のフォルダ");
    std::ifstream times(QUIVET_SOURCE_DIR "/sample/times.tsv");
    for (std::string line; std::getline(times, line);) {
        const std::size_t tab = line.find('\t');
        // Empty lines, lines starting with '#', and lines without a tab are skipped. Before the
        // tab is a path relative to the sample, after it the time.
        if (!line.empty() && line[0] != '#' && tab != std::string::npos) {
            SetRealTimes(sample + "/" + line.substr(0, tab), LocalTime(line.substr(tab + 1)));
        }
    }
    return sample;
}

void UseSampleOptions(TfrmQuivet& window) {
    // Starts from the window's current options so other settings stay as they are. The exclude
    // pattern "(?i)\.bak$" matches names ending in ".bak" in any case, such as "x.BAK". Each
    // pattern line ends in CRLF.
    TQuivetOption options = window.CollectOptions();
    options.IsValid = true;
    options.StampDateFile = true;
    options.StampEmptyFolder = true;
    options.IgnoreExcludePath = true;
    options.ExcludePathItems = "(?i)\\.bak$\r\n";
    window.ApplyOptions(options);
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace quivet::test
