// Opening the options dialog from a main window, and the dialog's own file and folder choosers; the answers to
// modal dialogs are queued before they open.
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
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>
#include <functional>

using namespace quivet;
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

// A small main window with the root actions, date-mode actions and menu items that options apply to.
class StandInWindow : public QMainWindow {
public:
    StandInWindow() {
        auto* roots = new QActionGroup(this);
        for (QAction** root : {&actDesktop, &actPersonal, &actMyComputer, &actNetwork, &actFolderList}) {
            *root = roots->addAction(QString());
            (*root)->setCheckable(true);
        }
        actDesktop->setText(QStringLiteral("デスクトップ(&D)"));
        actPersonal->setText(QStringLiteral("ドキュメント(&O)"));
        actMyComputer->setText(QStringLiteral("コンピューター(&C)"));
        actNetwork->setText(QStringLiteral("ネットワーク(&N)"));
        actFolderList->setText(QStringLiteral("フォルダリスト(&L)"));
        for (QAction** item : {&actSFile, &actNDate, &actUDate, &actCDate, &actODate, &mnuZipLzh, &mnuSubFile,
                               &mnuSubFolder, &mnuUpdateToRoot, &mnuIsStampWithoutFiles}) {
            *item = new QAction(this);
            (*item)->setCheckable(true);
        }
        mnuUpdateToRoot->setText(QStringLiteral("ルートまで上位フォルダを更新する(&R)"));
        ToolButton8 = new QToolButton(this);
        frmOption = new TfrmOPTION(this);
        ApplyOptions(TQuivetOption{});
        _quivetOption.IsValid = false;
    }

    TQuivetOption CollectOptions() const {
        TQuivetOption o = _quivetOption;
        o.IsDesktop = ToolButton8->defaultAction() == actDesktop;
        o.IsMyDocument = ToolButton8->defaultAction() == actPersonal;
        o.IsMyComputer = ToolButton8->defaultAction() == actMyComputer;
        o.IsMyNetwork = ToolButton8->defaultAction() == actNetwork;
        o.IsFolderList = ToolButton8->defaultAction() == actFolderList;
        o.FolderListItems = ListItemsToText(_folderList);
        o.IgnoreSpecialFile = actSFile->isChecked();
        o.StampNewUpdate = actNDate->isChecked();
        o.StampOldUpdate = actUDate->isChecked();
        o.StampNewCreate = actCDate->isChecked();
        o.StampOldCreate = actODate->isChecked();
        o.StampZipLzh = mnuZipLzh->isChecked();
        o.IgnoreSubFile = mnuSubFile->isChecked();
        o.IgnoreSubFolder = mnuSubFolder->isChecked();
        o.UpdateToRoot = mnuUpdateToRoot->isChecked();
        o.StampWithoutFiles = mnuIsStampWithoutFiles->isChecked() ? 1 : 0;
        return o;
    }

    void ApplyOptions(const TQuivetOption& r) {
        _quivetOption = r;
        const std::pair<bool, QAction*> roots[] = {{r.IsDesktop, actDesktop},
                                                   {r.IsMyDocument, actPersonal},
                                                   {r.IsMyComputer, actMyComputer},
                                                   {r.IsMyNetwork, actNetwork},
                                                   {r.IsFolderList, actFolderList}};
        for (const auto& [on, action] : roots) {
            if (on) {
                action->setChecked(true);
                ToolButton8->setDefaultAction(action);
                break;
            }
        }
        _folderList = TextToListItems(r.FolderListItems);
        actSFile->setChecked(r.IgnoreSpecialFile);
        actNDate->setChecked(r.StampNewUpdate);
        actUDate->setChecked(!r.StampNewUpdate && r.StampOldUpdate);
        actCDate->setChecked(r.StampNewCreate);
        actODate->setChecked(!r.StampNewCreate && r.StampOldCreate);
        mnuZipLzh->setChecked(r.StampZipLzh);
        mnuSubFolder->setChecked(r.IgnoreSubFolder);
        mnuSubFile->setChecked(r.IgnoreSubFile && !r.IgnoreSubFolder);
        mnuUpdateToRoot->setChecked(r.UpdateToRoot);
        mnuIsStampWithoutFiles->setChecked(r.StampWithoutFiles != 0);
    }

    bool actOpenOptionsExecute(bool shiftHeld) {
        OptionsDialogContext context;
        context.rootCaptions = {actDesktop->text(), actPersonal->text(), actMyComputer->text(), actNetwork->text(),
                                actFolderList->text()};
        context.updateToRootCaption = mnuUpdateToRoot->text();
        context.shiftHeld = shiftHeld;
        context.optionFileName = &FListFile;
        context.applyOptions = [this](const TQuivetOption& r) { ApplyOptions(r); };
        context.showError = [this](const QString& message) { errors.append(message); };
        return OpenOptionsDialog(*frmOption, CollectOptions(), context);
    }

    bool IsValid() const { return _quivetOption.IsValid; }

    QAction *actDesktop, *actPersonal, *actMyComputer, *actNetwork, *actFolderList;
    QAction *actSFile, *actNDate, *actUDate, *actCDate, *actODate;
    QAction *mnuZipLzh, *mnuSubFile, *mnuSubFolder, *mnuUpdateToRoot, *mnuIsStampWithoutFiles;
    QToolButton* ToolButton8;
    TfrmOPTION* frmOption;
    QString FListFile;
    QStringList errors;

private:
    TQuivetOption _quivetOption;
    std::vector<ListItem> _folderList;
};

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
    void firstOpeningAsksForAFileAndCancelKeepsTheWindow();
    void chosenFileFillsTheDialogAndOkApplies();
    void afterConfirmingOnlyShiftAsksAgain();
    void unreadableFileIsReportedWithoutTheDialog();
    void logFileChooserOffersCsvFirst();
    void folderChooserFillsTheEditBoxOnly();
};

void OptionsOpenTest::firstOpeningAsksForAFileAndCancelKeepsTheWindow() {
    StandInWindow window;
    window.mnuZipLzh->setChecked(true);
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
    QVERIFY(!window.actOpenOptionsExecute(false));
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

    StandInWindow window;
    ModalAnswers answers;
    answers.Expect("dlgOpenOptionFile", ChooseFile(file));
    answers.Expect("frmOPTION", [](QDialog* dialog) {
        QVERIFY(Find<QRadioButton>(dialog, "optFolderList")->isChecked());
        QCOMPARE(Find<QTreeWidget>(dialog, "lvwFolderList")->topLevelItemCount(), 2);
        Click(dialog, "chkZipLzh");
        Click(dialog, "cmdOK");
    });
    QVERIFY(window.actOpenOptionsExecute(false));
    QVERIFY(answers.AllAnswered());
    QCOMPARE(answers.Unexpected(), QStringList());

    QCOMPARE(window.FListFile, file);
    QVERIFY(window.IsValid());
    QCOMPARE(window.ToolButton8->defaultAction(), window.actFolderList);
    QVERIFY(window.actUDate->isChecked());
    QVERIFY(!window.actNDate->isChecked());
    QVERIFY(window.mnuSubFolder->isChecked());
    QVERIFY(window.mnuZipLzh->isChecked());
    QCOMPARE(window.CollectOptions().FolderListItems, saved.FolderListItems);
}

void OptionsOpenTest::afterConfirmingOnlyShiftAsksAgain() {
    StandInWindow window;
    ModalAnswers answers;
    answers.Expect("dlgOpenOptionFile", Reject);
    answers.Expect("frmOPTION", [](QDialog* dialog) { Click(dialog, "cmdOK"); });
    QVERIFY(window.actOpenOptionsExecute(false));
    QVERIFY(window.IsValid());

    // Confirmed once: no question, straight to the dialog.
    answers.Expect("frmOPTION", [](QDialog* dialog) {
        Click(dialog, "chkNewCreate");
        Click(dialog, "cmdOK");
    });
    QVERIFY(window.actOpenOptionsExecute(false));
    QVERIFY(window.actCDate->isChecked());
    QVERIFY(!window.actODate->isChecked());

    // With Shift held the question comes again.
    answers.Expect("dlgOpenOptionFile", Reject);
    answers.Expect("frmOPTION", [](QDialog* dialog) { Click(dialog, "cmdCancel"); });
    QVERIFY(!window.actOpenOptionsExecute(true));
    QVERIFY(answers.AllAnswered());
    QCOMPARE(answers.Unexpected(), QStringList());
}

void OptionsOpenTest::unreadableFileIsReportedWithoutTheDialog() {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("gone.fl"));
    WriteOptionFile(file.toStdString(), TQuivetOption{});

    StandInWindow window;
    const TQuivetOption before = window.CollectOptions();
    ModalAnswers answers;
    // The file disappears between the choice and the reading.
    answers.Expect("dlgOpenOptionFile", [file](QDialog* dialog) {
        ChooseFile(file)(dialog);
        QFile::remove(file);
    });
    QVERIFY(!window.actOpenOptionsExecute(false));
    QVERIFY(answers.AllAnswered());
    QCOMPARE(answers.Unexpected(), QStringList());
    QCOMPARE(window.errors.size(), 1);
    QVERIFY2(window.errors.front().contains(QStringLiteral("gone.fl")), qPrintable(window.errors.front()));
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
