// The help guide and the translations are found beside the program, installed or in the build tree.
#include "app/data_location.h"
#include "gui_test_support.h"
#include "temp_dir.h"

#include <QCoreApplication>
#include <QtTest>

using namespace quivet;
using namespace quivet::test;

// In Qt Test, each private slot is a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class DataLocationTest : public QObject {
    Q_OBJECT

private slots:
    void helpGuideFollowsTheLanguage_data();
    void helpGuideFollowsTheLanguage();
    void translationsFolderOfAnInstallation();
    void theBuildTreeStagesTheDataOfItsPrograms();
};

// The locale's language picks the guide when it is installed, and German falls back to English.
// With only one language installed, that one is used whatever the locale.
void DataLocationTest::helpGuideFollowsTheLanguage_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected"); // below /usr; empty for none
    const QStringList both{QStringLiteral("ja"), QStringLiteral("en")};
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("Japanese") << both << japanese << QStringLiteral("share/doc/quivet/ja/index.html");
    QTest::newRow("English") << both << english << QStringLiteral("share/doc/quivet/en/index.html");
    QTest::newRow("other languages read English") << both << german << QStringLiteral("share/doc/quivet/en/index.html");
    QTest::newRow("only Japanese installed")
        << QStringList{QStringLiteral("ja")} << english << QStringLiteral("share/doc/quivet/ja/index.html");
    QTest::newRow("only English installed")
        << QStringList{QStringLiteral("en")} << japanese << QStringLiteral("share/doc/quivet/en/index.html");
    QTest::newRow("no guide") << QStringList{} << japanese << QString();
}

void DataLocationTest::helpGuideFollowsTheLanguage() {
    QFETCH(QStringList, installed);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    TempDir root;
    // Builds a fake installation: the program folder is usr/bin, and guides sit under
    // usr/share/doc/quivet/<language>/index.html.
    root.MakeFolder("usr/bin");
    for (const QString& language : installed) {
        root.MakeFile("usr/share/doc/quivet/" + language.toStdString() + "/index.html", "<html></html>");
    }
    const QString found = HelpGuideFile(Q(root / "usr/bin"), locale);
    // An empty expectation means a null QString, not a path.
    QCOMPARE(found, expected.isEmpty() ? QString() : Q(root / ("usr/" + expected.toStdString())));
}

void DataLocationTest::translationsFolderOfAnInstallation() {
    TempDir root;
    root.MakeFolder("usr/bin");
    // Without the translations folder the result is empty, not a path that does not exist.
    QCOMPARE(TranslationsDirectory(Q(root / "usr/bin")), QString());
    root.MakeFolder("usr/share/quivet/translations");
    // Once the folder exists beside the installation's share tree, its path is returned.
    QCOMPARE(TranslationsDirectory(Q(root / "usr/bin")), Q(root / "usr/share/quivet/translations"));
}

void DataLocationTest::theBuildTreeStagesTheDataOfItsPrograms() {
    // This test program sits in the build tree as deep as the desktop program does.
    const QString programDir = QCoreApplication::applicationDirPath();
    // Depends on the build staging translations and the Japanese guide relative to this test
    // program's folder; an empty result means that layout was not found.
    QVERIFY(!TranslationsDirectory(programDir).isEmpty());
    QVERIFY(HelpGuideFile(programDir, QLocale(QLocale::Japanese)).endsWith(QStringLiteral("/ja/index.html")));
}

// QTEST_MAIN creates the application object that applicationDirPath needs, then runs every slot.
QTEST_MAIN(DataLocationTest)
#include "data_location_test.moc"
