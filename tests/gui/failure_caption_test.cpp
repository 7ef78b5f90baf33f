// Why an item was not stamped, in the window's language: the English window words every kind of failure as
// quivet-cli and the logs do, the Japanese one in Japanese.
#include "app/data_location.h"
#include "run/failure_caption.h"

#include <QtTest>

using namespace quivet;

class FailureCaptionTest : public QObject {
    Q_OBJECT

private slots:
    void everyKindReadsInEnglishAsTheCommandLineWordsIt();
};

void FailureCaptionTest::everyKindReadsInEnglishAsTheCommandLineWordsIt() {
    const auto last = static_cast<int>(FailureKind::ChangedAfterRun);
    UseInterfaceLanguage(InterfaceLanguage::English);
    for (int kind = 1; kind <= last; ++kind) {
        const StampFailure failure{static_cast<FailureKind>(kind), "Permission denied"};
        QCOMPARE(FailureCaption(failure), QString::fromStdString(EnglishText(failure)));
    }
    UseInterfaceLanguage(InterfaceLanguage::Japanese);
    const StampFailure folder{FailureKind::FolderNotRead, "Permission denied"};
    QCOMPARE(FailureCaption(folder), QStringLiteral("フォルダを読めません: Permission denied"));
    QCOMPARE(FailureCaption({}), QString());
}

QTEST_MAIN(FailureCaptionTest)
#include "failure_caption_test.moc"
