// Manual date stamping from the window: the date dialog, the six date-rule actions, and runs that write the
// typed-in dates to every folder and file. With QUIVET_SCREENSHOT set to a file name, the date dialog is saved
// there as a picture.
#include "gui_test_support.h"

#include "app/main_window.h"
#include "archive/archive_builder.h"
#include "engine/quivet_option.h"
#include "run/results_model.h"
#include "temp_dir.h"
#include "vocabulary/file_time_conversion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <fstream>

using namespace quivet;
using namespace quivet::test;

namespace {

const FileTime kOld = FromUnixSeconds(978307200);             // 2001-01-01 00:00:00 UTC
const FileTime kTyped = FromUnixSeconds(1588327200);          // 2020-05-01 10:00:00 UTC, the typed last-write time
const QDateTime kTypedLocal(QDate(2020, 5, 1), QTime(10, 0)); // the tests run at UTC

// Answers the next date dialog: checks where it opens, then types `value` and presses OK, or cancels.
struct DateAnswer {
    QString title;
    QString note;
    QDateTime opensAt;
    QDate earliest;
};

// With `screenshot` set, the dialog is also saved there as a picture, as it opens.
void AnswerDateDialog(DateAnswer& seen, const QDateTime& value, bool ok, const QString& screenshot = {}) {
    AnswerNextModal([&seen, value, ok, screenshot](QWidget* dialog) {
        auto* date = Find<QDateEdit>(dialog, "dtpDate");
        auto* time = Find<QTimeEdit>(dialog, "dtpTime");
        seen = {dialog->windowTitle(), Find<QLabel>(dialog, "lblNote")->text(), QDateTime(date->date(), time->time()),
                date->minimumDate()};
        if (!screenshot.isEmpty() && !dialog->grab().save(screenshot)) {
            qFatal("cannot save %s", qPrintable(screenshot));
        }
        date->setDate(value.date());
        time->setTime(value.time());
        Find<QPushButton>(dialog, ok ? "cmdOK" : "cmdCancel")->click();
    });
}

// What the question before a run with typed dates said; it is answered with `yes` (ticking "don't ask again"
// when `dontAsk`).
struct Question {
    QString text;
    QString details;
};
void AnswerStampingQuestion(Question& seen, bool yes, bool dontAsk = false) {
    AnswerNextModal([&seen, yes, dontAsk](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        QCOMPARE(box->objectName(), QStringLiteral("msgConfirmManualStamping"));
        seen = {box->text(), box->informativeText()};
        Find<QCheckBox>(box, "chkDontAskAgain")->setChecked(dontAsk);
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
}

void ForgetDontAsk() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quivet"), QStringLiteral("window"))
        .remove(QStringLiteral("Questions/ManualStampingConfirmed"));
}

void Choose(TfrmQuivet& window, const char* action, const QDateTime& value) {
    DateAnswer seen;
    AnswerDateDialog(seen, value, true);
    Action(window, action)->trigger();
}

} // namespace

class ManualStampingTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ForgetDontAsk(); }
    void typedDateIsChosenKeptAndDropped();
    void aQuestionNamesTheFoldersBeforeTypedDatesAreWritten();
    void bothTypedDatesReachEveryFolderAndFile();
    void typedCreationTimeStillSkipsArchivesAndNameDates_data();
    void typedCreationTimeStillSkipsArchivesAndNameDates();
};

void ManualStampingTest::typedDateIsChosenKeptAndDropped() {
    TempDir dir;
    SetRealTimes(dir.Path(), kOld);
    TfrmQuivet window({Q(dir.Path())});
    QAction* actUdt = Action(window, "actUdt");
    QToolButton* button = Button(window, "ToolButton6");

    // First use: the dialog opens at the selected folder's last-write time.
    DateAnswer seen;
    AnswerDateDialog(seen, kTypedLocal, true, qEnvironmentVariable("QUIVET_SCREENSHOT"));
    actUdt->trigger();
    QCOMPARE(seen.title, QStringLiteral("更新日時を入力してください。"));
    QCOMPARE(seen.note, QStringLiteral("※フォルダ配下のファイルの更新日時も変更されます。"));
    QCOMPARE(seen.opensAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    QCOMPARE(seen.earliest, QDate(1980, 1, 1));
    QVERIFY(actUdt->isChecked());
    QVERIFY(!Action(window, "actNDate")->isChecked());
    QVERIFY(!Action(window, "actUDate")->isChecked());
    QCOMPARE(actUdt->statusTip(), QStringLiteral("2020/05/01 10:00:00"));
    QCOMPARE(actUdt->text(), QStringLiteral("2020/05/01 10:00:00 に合わせる(&H)"));
    QCOMPARE(button->text(), QStringLiteral("2020/05/01 10:00:00 に合わせる"));
    QVERIFY(Action(window, "actODate")->isChecked()); // the creation group is another group

    // Again: the dialog offers the typed date; cancelling drops it but keeps it for next time.
    AnswerDateDialog(seen, QDateTime(QDate(2022, 2, 2), QTime(2, 2, 2)), false);
    actUdt->trigger();
    QCOMPARE(seen.opensAt, kTypedLocal);
    QVERIFY(!actUdt->isChecked());
    QVERIFY(!Action(window, "actNDate")->isChecked());
    QVERIFY(!Action(window, "actUDate")->isChecked());
    QCOMPARE(actUdt->statusTip(), QStringLiteral("2020/05/01 10:00:00"));
    QCOMPARE(button->text(), QStringLiteral("2020/05/01 10:00:00 に合わせる"));

    // Another rule of the group takes over; the typed date stays as the hint.
    Choose(window, "actUdt", kTypedLocal);
    QVERIFY(actUdt->isChecked());
    Action(window, "actNDate")->trigger();
    QVERIFY(Action(window, "actNDate")->isChecked());
    QVERIFY(!actUdt->isChecked());
    QCOMPARE(actUdt->statusTip(), QStringLiteral("2020/05/01 10:00:00"));
    QCOMPARE(button->text(), QStringLiteral("最新のファイルに合わせる"));

    // The creation group has its own dialog text and button.
    AnswerDateDialog(seen, QDateTime(QDate(2019, 1, 2), QTime(3, 4, 5)), true);
    Action(window, "actCdt")->trigger();
    QCOMPARE(seen.title, QStringLiteral("作成日時を入力してください。"));
    QCOMPARE(seen.note, QStringLiteral("※フォルダ配下のファイルの作成日時も変更されます。"));
    QVERIFY(!Action(window, "actODate")->isChecked());
    QCOMPARE(Button(window, "ToolButton7")->text(), QStringLiteral("2019/01/02 03:04:05 に合わせる"));
}

void ManualStampingTest::aQuestionNamesTheFoldersBeforeTypedDatesAreWritten() {
    TempDir dir;
    const std::string file = dir.MakeFile("a/x.txt", "x");
    SetRealTimes(file, kOld);
    TfrmQuivet window({Q(dir.Path())});
    Choose(window, "actUdt", kTypedLocal);

    // Declined: nothing runs, nothing is written.
    Question seen;
    AnswerStampingQuestion(seen, false);
    Action(window, "actStart")->trigger();
    QVERIFY(!window.IsRunning());
    QCOMPARE(Results(window)->Count(), 0);
    QCOMPARE(RealTimes(file).lastWrite, kOld);
    QCOMPARE(seen.text,
             QStringLiteral("次のフォルダと、その中のすべてのファイルとフォルダに、入力した日時を設定します。"));
    QVERIFY2(seen.details.contains(Q(dir.Path())), qPrintable(seen.details));
    QVERIFY2(seen.details.contains(QStringLiteral("更新日時: 2020/05/01 10:00:00")), qPrintable(seen.details));

    // A trial writes nothing and asks nothing.
    Action(window, "mnuStartTest")->trigger();
    QCOMPARE(window.Mode(), RunMode::Trial);
    Action(window, "actTest")->trigger();
    QVERIFY(WaitForRunEnd(window));
    QCOMPARE(RealTimes(file).lastWrite, kOld);
    Action(window, "mnuStartTest")->trigger();
    QCOMPARE(window.Mode(), RunMode::Real);

    // Confirmed with "don't ask again": the run writes, and the next one starts without the question.
    AnswerStampingQuestion(seen, true, true);
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    QCOMPARE(RealTimes(file).lastWrite, kTyped);
    SetRealTimes(file, kOld);
    int asked = 0;
    QTimer refuse;
    QObject::connect(&refuse, &QTimer::timeout, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++asked;
            box->reject();
        }
    });
    refuse.start(10);
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    refuse.stop();
    QCOMPARE(asked, 0);
    QCOMPARE(RealTimes(file).lastWrite, kTyped);
}

void ManualStampingTest::bothTypedDatesReachEveryFolderAndFile() {
    TempDir dir;
    const std::vector<std::string> items = {dir.MakeFile("a/x.txt", "x"),
                                            dir.MakeFile("a/b/y.txt", "y"),
                                            dir.MakeFile("z.txt", "z"),
                                            dir / "a/b",
                                            dir / "a",
                                            dir.Path()};
    for (const std::string& item : items) {
        SetRealTimes(item, kOld);
    }
    TfrmQuivet window({Q(dir.Path())});
    Choose(window, "actUdt", kTypedLocal);
    Choose(window, "actCdt", QDateTime(QDate(2019, 1, 2), QTime(3, 4, 5)));
    Question seen;
    AnswerStampingQuestion(seen, true);
    Action(window, "actStart")->trigger();
    QVERIFY2(seen.details.contains(Q(dir.Path())), qPrintable(seen.details));
    QVERIFY(!Action(window, "actUdt")->isEnabled());
    QVERIFY(!Action(window, "actCdt")->isEnabled());
    QVERIFY(WaitForRunEnd(window));
    QVERIFY(Action(window, "actUdt")->isEnabled());

    const TResultsModel& rows = *Results(window);
    QCOMPARE(rows.Count(), static_cast<int>(items.size())); // every folder and every file is reported
    for (const std::string& item : items) {
        QCOMPARE(RealTimes(item).lastWrite, kTyped);
        const int row = RowOf(rows, Q(item));
        QVERIFY2(row >= 0, item.c_str());
        QCOMPARE(rows.Row(row).mark, ResultMark::Stamped);
        QCOMPARE(rows.index(row, 1).data().toString(), QStringLiteral("2020/05/01 10:00:00"));
    }
    // Linux keeps no settable creation time: the rows show what the items really have, never the typed one.
    for (int row = 0; row < rows.Count(); ++row) {
        QVERIFY(rows.index(row, 3).data().toString() != QStringLiteral("2019/01/02 03:04:05"));
    }
}

void ManualStampingTest::typedCreationTimeStillSkipsArchivesAndNameDates_data() {
    QTest::addColumn<bool>("typedCreation");
    QTest::newRow("newest file, no typed date") << false;
    QTest::newRow("typed creation time") << true;
}

void ManualStampingTest::typedCreationTimeStillSkipsArchivesAndNameDates() {
    QFETCH(bool, typedCreation);
    TempDir dir;
    const std::string named = dir.MakeFile("2015-01-02 03-04-05 note.txt", "x");
    const std::string zip = dir.MakeFile("old.zip", BuildZip({{"entry.txt", "e"}})); // an entry of 2021-01-15
    for (const std::string& item : {named, zip}) {
        SetRealTimes(item, kOld);
    }
    TfrmQuivet window({Q(dir.Path())});
    TQuivetOption option = window.CollectOptions();
    option.StampDateFile = true;
    option.StampZipLzh = true;
    window.ApplyOptions(option);
    Question seen;
    if (typedCreation) {
        Choose(window, "actCdt", QDateTime(QDate(2019, 1, 2), QTime(3, 4, 5)));
        AnswerStampingQuestion(seen, true);
    }
    Action(window, "actStart")->trigger();
    QVERIFY(WaitForRunEnd(window));
    // The name's date and the archive's entries stamp the files only while no typed time is in force.
    QCOMPARE(RealTimes(named).lastWrite == kOld, typedCreation);
    QCOMPARE(RealTimes(zip).lastWrite == kOld, typedCreation);
    // The choices of the window are left as they were.
    QVERIFY(Action(window, "mnuZipLzh")->isChecked());
    QVERIFY(window.CollectOptions().StampDateFile);
}

QTEST_MAIN(ManualStampingTest)
#include "manual_stamping_test.moc"
