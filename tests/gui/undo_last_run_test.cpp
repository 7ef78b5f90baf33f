// The File menu's undo of the last run: a run from the window writes its journal, and the command gives its
// folders their old times back after a confirmation, keeping and reporting a folder changed since.
#include "gui_test_support.h"

#include "app/main_window.h"
#include "run/results_model.h"
#include "temp_dir.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

namespace {

const FileTime kOld = FromUnixSeconds(978307200);    // 2001-01-01
const FileTime kNew = FromUnixSeconds(1276603200);   // 2010-06-15
const FileTime kLater = FromUnixSeconds(1500000000); // the folders' time before the run
const FileTime kTouched = FromUnixSeconds(1600000000);

// Answers the next message box with `button` and keeps its text in `text`.
void AnswerAndRead(QMessageBox::StandardButton button, QString& text) {
    AnswerNextModal([button, &text](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box != nullptr);
        text = box->text();
        box->button(button)->click();
    });
}

} // namespace

class UndoLastRunTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void withoutAJournalThereIsNothingToUndo();
    void undoRestoresTheRunAndKeepsAFolderChangedSince();
    void anEarlierRunCanBeUndoneAndAnUndoneRunIsNotOfferedAgain();

private:
    TempDir _data;
};

void UndoLastRunTest::init() {
    // Each test's journals in a data folder of its own.
    qputenv("XDG_DATA_HOME",
            QByteArray::fromStdString(_data.MakeFolder("data" + std::to_string(QDateTime::currentMSecsSinceEpoch()))));
}

void UndoLastRunTest::withoutAJournalThereIsNothingToUndo() {
    TfrmQuivet window;
    QString text;
    AnswerAndRead(QMessageBox::Ok, text);
    Action(window, "actUndoLastRun")->trigger();
    QCOMPARE(text, QStringLiteral("元に戻せる実行はありません。"));
    QCOMPARE(Results(window)->rowCount(), 0);
}

void UndoLastRunTest::undoRestoresTheRunAndKeepsAFolderChangedSince() {
    TempDir tree;
    const std::string a = tree.MakeFolder("a");
    const std::string b = tree.MakeFolder("b");
    SetRealTimes(tree.MakeFile("a/old.txt", "x"), kOld);
    SetRealTimes(tree.MakeFile("b/new.txt", "y"), kNew);
    for (const std::string& folder : {a, b, tree.Path()}) {
        SetRealTimes(folder, kLater);
    }
    TfrmQuivet window({Q(tree.Path())});
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    QCOMPARE(RealTimes(a).lastWrite, kOld);
    QCOMPARE(RealTimes(tree.Path()).lastWrite, kNew);
    SetRealTimes(b, kTouched);

    // Cancel changes nothing; OK undoes, after naming the item count.
    AnswerNextMessageBox(QMessageBox::Cancel);
    Action(window, "actUndoLastRun")->trigger();
    QCOMPARE(RealTimes(a).lastWrite, kOld);
    QString question;
    AnswerAndRead(QMessageBox::Ok, question);
    Action(window, "actUndoLastRun")->trigger();
    QVERIFY2(question.contains(QStringLiteral("の実行で変更された 3 個の項目")), qPrintable(question));
    // The undo works off the window's thread; meanwhile nothing can start another run or undo.
    QVERIFY(!Action(window, "actUndoLastRun")->isEnabled());
    QVERIFY(!Action(window, "actStart")->isEnabled());
    QTRY_VERIFY(Action(window, "actUndoLastRun")->isEnabled());
    QVERIFY(Action(window, "actStart")->isEnabled());

    QCOMPARE(RealTimes(a).lastWrite, kLater);
    QCOMPARE(RealTimes(tree.Path()).lastWrite, kLater);
    QCOMPARE(RealTimes(b).lastWrite, kTouched);
    const TResultsModel& rows = *Results(window);
    QCOMPARE(rows.rowCount(), 3);
    QCOMPARE(rows.Row(RowOf(rows, Q(a))).mark, ResultMark::Stamped);
    QCOMPARE(rows.Row(RowOf(rows, Q(tree.Path()))).mark, ResultMark::Stamped);
    QCOMPARE(rows.Row(RowOf(rows, Q(b))).mark, ResultMark::NotStamped);
    QVERIFY2(window.StatusText().contains(QStringLiteral("残した項目 1")), qPrintable(window.StatusText()));
}

void UndoLastRunTest::anEarlierRunCanBeUndoneAndAnUndoneRunIsNotOfferedAgain() {
    TempDir trees;
    std::vector<std::string> roots;
    for (const char* name : {"first", "second"}) {
        roots.push_back(trees.MakeFolder(name));
        SetRealTimes(trees.MakeFile(std::string(name) + "/a.txt", "x"), kOld);
        SetRealTimes(roots.back(), kLater);
        TfrmQuivet run({Q(roots.back())});
        Action(run, "actStart")->trigger();
        QVERIFY(WaitForRunEnd(run));
        QCOMPARE(RealTimes(roots.back()).lastWrite, kOld);
    }
    TfrmQuivet window;
    auto* earlier = window.findChild<QMenu*>(QStringLiteral("mnuUndoEarlier"));
    QVERIFY(earlier != nullptr);
    emit earlier->aboutToShow();
    QCOMPARE(earlier->actions().size(), 2);
    QVERIFY(earlier->actions().front()->text().contains(QStringLiteral("(1 個の項目)")));

    // The older run, from the list; then the last run, from its own command; then nothing is left to undo.
    AnswerNextMessageBox(QMessageBox::Ok);
    earlier->actions().back()->trigger();
    QTRY_VERIFY(Action(window, "actUndoLastRun")->isEnabled());
    QCOMPARE(RealTimes(roots[0]).lastWrite, kLater);
    QCOMPARE(RealTimes(roots[1]).lastWrite, kOld);
    emit earlier->aboutToShow();
    QCOMPARE(earlier->actions().size(), 1);

    AnswerNextMessageBox(QMessageBox::Ok);
    Action(window, "actUndoLastRun")->trigger();
    QTRY_VERIFY(Action(window, "actUndoLastRun")->isEnabled());
    QCOMPARE(RealTimes(roots[1]).lastWrite, kLater);
    QString text;
    AnswerAndRead(QMessageBox::Ok, text);
    Action(window, "actUndoLastRun")->trigger();
    QCOMPARE(text, QStringLiteral("元に戻せる実行はありません。"));
}

QTEST_MAIN(UndoLastRunTest)
#include "undo_last_run_test.moc"
