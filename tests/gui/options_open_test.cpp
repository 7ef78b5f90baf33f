// Opening the options dialog from a main window, and the dialog's own file and folder choosers; the answers to
// modal dialogs are queued before they open.
#include "app/main_window.h"
#include "engine/quivet_option.h"
#include "gui_test_support.h"
#include "options/frm_option.h"
#include "options/open_options.h"
#include "settings/list_text.h"
#include "settings/option_file.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>
#include <functional>

using namespace quivet;
using quivet::test::Action;
using quivet::test::Find;

namespace {

// Answers the modal dialogs that open next, in order; each answer closes its dialog. A modal dialog other than
// the one expected next is noted and rejected, so that a test never hangs on a question it did not expect.
class ModalAnswers : public QObject {
public:
    using Answer = std::function<void(QDialog*)>;

    ModalAnswers() {
        _poll.setInterval(10);
        connect(&_poll, &QTimer::timeout, this, &ModalAnswers::Check);
        _poll.start();
    }
    void Expect(const char* objectName, Answer answer) {
        _queue.push_back({QString::fromLatin1(objectName), std::move(answer)});
    }
    bool AllAnswered() const { return _queue.empty(); }
    const QStringList& Unexpected() const { return _unexpected; }

private:
    void Check() {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible()) {
            return;
        }
        if (_queue.empty() || _queue.front().first != modal->objectName()) {
            _unexpected.append(modal->objectName());
            modal->reject();
            return;
        }
        const Answer answer = std::move(_queue.front().second);
        _queue.pop_front();
        answer(modal);
    }

    QTimer _poll;
    std::deque<std::pair<QString, Answer>> _queue;
    QStringList _unexpected;
};

void Click(const QObject* root, const char* name) {
    Find<QAbstractButton>(root, name)->click();
}

// The real main window, whose options command is driven through its action. Shift is held as `shift` says;
// error boxes are answered by ModalAnswers like every other modal dialog.
class Window : public TfrmQuivet {
public:
    Window() {
        SetShiftKeyQuery([this] { return shift; });
    }
    // Runs the options command; true when it changed the window's options (OK in the dialog always does
    // in these tests: it confirms them, or changes a choice).
    bool OpenOptions(bool shiftHeld) {
        shift = shiftHeld;
        const TQuivetOption before = CollectOptions();
        Action(*this, "actOpenOptions")->trigger();
        return !(CollectOptions() == before);
    }
    QAction* Named(const char* name) const { return Action(*this, name); }
    bool IsValid() const { return CollectOptions().IsValid; }

    bool shift = false;
};

// Answers an error box, keeping its text.
ModalAnswers::Answer KeepText(QStringList& texts) {
    return [&texts](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        texts.append(box->text());
        dialog->reject();
    };
}

// Fills the file chooser with `path` and confirms it.
ModalAnswers::Answer ChooseFile(const QString& path) {
    return [path](QDialog* dialog) {
        auto* chooser = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(chooser);
        chooser->setDirectory(QFileInfo(path).absolutePath());
        chooser->selectFile(QFileInfo(path).fileName());
        dialog->accept(); // QFileDialog::accept, which checks the choice as the user's OK would
    };
}

void Reject(QDialog* dialog) {
    dialog->reject();
}

} // namespace

class OptionsOpenTest : public QObject {
    Q_OBJECT
private slots:
    void settingsCommandOpensTheDialogAtOnce();
    void firstOpeningAsksForAFileAndCancelKeepsTheWindow();
    void chosenFileFillsTheDialogAndOkApplies();
    void afterConfirmingOnlyShiftAsksAgain();
    void unreadableFileIsReportedWithoutTheDialog();
    void logFileChooserOffersCsvFirst();
    void folderChooserFillsTheEditBoxOnly();
};

void OptionsOpenTest::settingsCommandOpensTheDialogAtOnce() {
    Window window;
    QAction* settings = window.Named("actSettings");
    QCOMPARE(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // In the File menu, beside the commands that save and undo.
    QVERIFY(Find<QMenu>(&window, "mnuFile")->actions().contains(settings));
    window.Named("mnuZipLzh")->setChecked(true);
    QVERIFY(!window.IsValid()); // Open... would ask for a file first; Settings never does

    ModalAnswers answers;
    answers.Expect("frmOPTION", [](QDialog* dialog) {
        QVERIFY(Find<QCheckBox>(dialog, "chkZipLzh")->isChecked());
        Click(dialog, "chkSubFolder");
        Click(dialog, "cmdOK");
    });
    settings->trigger();
    QVERIFY(answers.AllAnswered());
    QCOMPARE(answers.Unexpected(), QStringList());
    QVERIFY(window.Named("mnuSubFolder")->isChecked());
    QVERIFY(window.IsValid());

    // Locked together with Open... (as during a run).
    window.Named("actOpenOptions")->setEnabled(false);
    QVERIFY(!settings->isEnabled());
    window.Named("actOpenOptions")->setEnabled(true);
    QVERIFY(settings->isEnabled());
}

void OptionsOpenTest::firstOpeningAsksForAFileAndCancelKeepsTheWindow() {
    Window window;
    window.Named("mnuZipLzh")->setChecked(true);
    const TQuivetOption before = window.CollectOptions();

    ModalAnswers answers;
    answers.Expect("dlgOpenOptionFile", Reject);
    answers.Expect("frmOPTION", [](QDialog* dialog) {
        // The window's options are shown, under the window's root captions.
        QVERIFY(Find<QCheckBox>(dialog, "chkZipLzh")->isChecked());
        QVERIFY(Find<QRadioButton>(dialog, "optMyComputer")->isChecked());
        QCOMPARE(Find<QRadioButton>(dialog, "optMyComputer")->text(), QStringLiteral("コンピューター(&C)"));
        Click(dialog, "chkSubFolder");
        Click(dialog, "chkNewUpdate");
        Click(dialog, "cmdCancel");
    });
    QVERIFY(!window.OpenOptions(false));
    QVERIFY(answers.AllAnswered());
    QCOMPARE(answers.Unexpected(), QStringList());
    QVERIFY(window.CollectOptions() == before);
    QVERIFY(!window.IsValid());
}

void OptionsOpenTest::chosenFileFillsTheDialogAndOkApplies() {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("設定.fl"));
    TQuivetOption saved;
    saved.IsMyComputer = false;
    saved.IsFolderList = true;
    saved.FolderListItems = "/data/a\r\n\b/data/b\r\n";
    saved.StampNewUpdate = false;
    saved.StampOldUpdate = true;
    saved.IgnoreSubFolder = true;
    WriteOptionFile(file.toStdString(), saved);

    Window window;
    ModalAnswers answers;
    answers.Expect("dlgOpenOptionFile", ChooseFile(file));
    answers.Expect("frmOPTION", [](QDialog* dialog) {
        QVERIFY(Find<QRadioButton>(dialog, "optFolderList")->isChecked());
        QCOMPARE(Find<QTreeWidget>(dialog, "lvwFolderList")->topLevelItemCount(), 2);
        Click(dialog, "chkZipLzh");
        Click(dialog, "cmdOK");
    });
    QVERIFY(window.OpenOptions(false));
    QVERIFY(answers.AllAnswered());
    QCOMPARE(answers.Unexpected(), QStringList());

    QCOMPARE(window.FListFile, file);
    QVERIFY(window.IsValid());
    QVERIFY(window.CollectOptions().IsFolderList);
    QVERIFY(window.Named("actUDate")->isChecked());
    QVERIFY(!window.Named("actNDate")->isChecked());
    QVERIFY(window.Named("mnuSubFolder")->isChecked());
    QVERIFY(window.Named("mnuZipLzh")->isChecked());
    QCOMPARE(window.CollectOptions().FolderListItems, saved.FolderListItems);
}

void OptionsOpenTest::afterConfirmingOnlyShiftAsksAgain() {
    Window window;
    ModalAnswers answers;
    answers.Expect("dlgOpenOptionFile", Reject);
    answers.Expect("frmOPTION", [](QDialog* dialog) { Click(dialog, "cmdOK"); });
    QVERIFY(window.OpenOptions(false));
    QVERIFY(window.IsValid());

    // Confirmed once: no question, straight to the dialog.
    answers.Expect("frmOPTION", [](QDialog* dialog) {
        Click(dialog, "chkNewCreate");
        Click(dialog, "cmdOK");
    });
    QVERIFY(window.OpenOptions(false));
    QVERIFY(window.Named("actCDate")->isChecked());
    QVERIFY(!window.Named("actODate")->isChecked());

    // With Shift held the question comes again.
    answers.Expect("dlgOpenOptionFile", Reject);
    answers.Expect("frmOPTION", [](QDialog* dialog) { Click(dialog, "cmdCancel"); });
    QVERIFY(!window.OpenOptions(true));
    QVERIFY(answers.AllAnswered());
    QCOMPARE(answers.Unexpected(), QStringList());
}

void OptionsOpenTest::unreadableFileIsReportedWithoutTheDialog() {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("gone.fl"));
    WriteOptionFile(file.toStdString(), TQuivetOption{});

    Window window;
    const TQuivetOption before = window.CollectOptions();
    ModalAnswers answers;
    // The file disappears between the choice and the reading.
    answers.Expect("dlgOpenOptionFile", [file](QDialog* dialog) {
        ChooseFile(file)(dialog);
        QFile::remove(file);
    });
    QStringList errors;
    answers.Expect("", KeepText(errors));
    QVERIFY(!window.OpenOptions(false));
    QVERIFY(answers.AllAnswered());
    QCOMPARE(answers.Unexpected(), QStringList());
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.front().contains(QStringLiteral("gone.fl")), qPrintable(errors.front()));
    QVERIFY(window.CollectOptions() == before);
}

void OptionsOpenTest::logFileChooserOffersCsvFirst() {
    QTemporaryDir folder;
    TfrmOPTION dialog;
    TQuivetOption option;
    option.SaveLogFile = true;
    option.LogFileName = "%TEMP%/old.txt";
    dialog.SetQuivetOption(option);

    ModalAnswers answers;
    answers.Expect("dlgLogFile", [&folder](QDialog* d) {
        auto* chooser = qobject_cast<QFileDialog*>(d);
        QCOMPARE(chooser->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(chooser->defaultSuffix(), QStringLiteral("csv"));
        QCOMPARE(chooser->selectedNameFilter(), QStringLiteral("CSV (カンマ区切り) (*.csv)"));
        QCOMPARE(chooser->nameFilters().size(), 3);
        chooser->setDirectory(folder.path());
        chooser->selectFile(QStringLiteral("結果"));
        d->accept();
    });
    Click(&dialog, "cmdLogFile");
    QVERIFY(answers.AllAnswered());
    QCOMPARE(Find<QLineEdit>(&dialog, "txtLogFile")->text(),
             QDir::toNativeSeparators(folder.filePath(QStringLiteral("結果.csv"))));

    // Cancelling the chooser keeps the name as typed.
    answers.Expect("dlgLogFile", Reject);
    Find<QLineEdit>(&dialog, "txtLogFile")->setText(QStringLiteral("%TEMP%/old.txt"));
    Click(&dialog, "cmdLogFile");
    QCOMPARE(dialog.GetQuivetOption().LogFileName, std::string("%TEMP%/old.txt"));
}

void OptionsOpenTest::folderChooserFillsTheEditBoxOnly() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("写真")));
    TfrmOPTION dialog;
    TQuivetOption option;
    option.IsMyComputer = false;
    option.IsFolderList = true;
    option.FolderListItems = "/a\r\n";
    dialog.SetQuivetOption(option);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    ModalAnswers answers;
    answers.Expect("dlgFolder", ChooseFile(folder.filePath(QStringLiteral("写真"))));
    Click(&dialog, "cmdFolder");
    QVERIFY(answers.AllAnswered());
    auto* edit = Find<QLineEdit>(&dialog, "txtFolder");
    QCOMPARE(edit->text(), QDir::toNativeSeparators(folder.filePath(QStringLiteral("写真"))));
    // The edit box takes the focus once the dialog is active again.
    QCOMPARE(dialog.focusWidget(), edit);
    QCOMPARE(Find<QTreeWidget>(&dialog, "lvwFolderList")->topLevelItemCount(), 1);
    QVERIFY(Find(&dialog, "cmdFolderAdd")->isEnabled());
}

QTEST_MAIN(OptionsOpenTest)
#include "options_open_test.moc"
