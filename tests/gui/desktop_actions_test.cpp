// The desktop's ways onto a folder: the menu entry and its actions, the Dolphin service menu, the Nemo actions and
// the Nautilus script (data/quivet.desktop.in, data/file-managers). Each Exec line, its field codes expanded for a
// folder the way its file manager expands them, starts the program; QUIVET_REPORT_START makes the program say
// which folder and mode its window opened in and end before the window is shown, so no window is left behind.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <utility>

namespace {

using Group = QMap<QString, QString>;

QString U(const char* text) {
    return QString::fromUtf8(text);
}

QString SourceFile(const QString& relative) {
    return QStringLiteral(QUIVET_SOURCE_DIR "/") + relative;
}

// A key file (desktop entry, service menu, Nemo action): group → key → value as written, comments left out.
QMap<QString, Group> ReadKeyFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(fileName));
    }
    QMap<QString, Group> groups;
    QString group;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0) {
            groups[group][line.left(equals)] = line.mid(equals + 1);
        }
    }
    return groups;
}

// freedesktop.org's desktop entry Exec key, as KIO and GIO launch it: the string value's escapes, then the
// arguments (double quotes with \" \` \$ \\ inside), then the field codes of one selected folder.
QStringList ExpandDesktopExec(const QString& value, const QString& folder) {
    QString exec;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            exec += next == QLatin1Char('s')   ? QStringLiteral(" ")
                    : next == QLatin1Char('n') ? QStringLiteral("\n")
                    : next == QLatin1Char('t') ? QStringLiteral("\t")
                    : next == QLatin1Char('r') ? QStringLiteral("\r")
                                               : QString(next);
        } else {
            exec += value[i];
        }
    }
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == QLatin1Char(' ')) {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('"')) {
            inWord = true;
            for (++i; i < exec.size() && exec[i] != QLatin1Char('"'); ++i) {
                if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size()) {
                    ++i;
                }
                word += exec[i];
            }
        } else {
            inWord = true;
            word += c;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    QStringList arguments;
    for (const QString& w : words) {
        if (w == QLatin1String("%f") || w == QLatin1String("%F")) {
            arguments.push_back(folder);
        } else if (w == QLatin1String("%u") || w == QLatin1String("%U")) {
            arguments.push_back(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded));
        } else if (w.contains(QLatin1Char('%')) && w != QLatin1String("%%")) {
            qFatal("field code in %s not expanded by this test", qPrintable(w));
        } else {
            arguments.push_back(w == QLatin1String("%%") ? QStringLiteral("%") : w);
        }
    }
    return arguments;
}

// g_shell_parse_argv, which Nemo runs its expanded command line through: blanks separate words, '...' is
// literal, "..." keeps \ only before $ ` " \ and a line break, \ outside quotes takes the next character.
QStringList ShellWords(const QString& line) {
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('\'')) {
            inWord = true;
            for (++i; i < line.size() && line[i] != QLatin1Char('\''); ++i) {
                word += line[i];
            }
        } else if (c == QLatin1Char('"')) {
            inWord = true;
            for (++i; i < line.size() && line[i] != QLatin1Char('"'); ++i) {
                if (line[i] == QLatin1Char('\\') && i + 1 < line.size() &&
                    QStringLiteral("$`\"\\\n").contains(line[i + 1])) {
                    ++i;
                }
                word += line[i];
            }
        } else if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            inWord = true;
            word += line[++i];
        } else {
            inWord = true;
            word += c;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

// Nemo's Exec line: %F becomes the selected paths, each in the quotes of the action's Quote key, then the line
// is split into words.
QStringList ExpandNemoExec(const Group& action, const QString& folder) {
    const QString quote = action.value(QStringLiteral("Quote")) == QLatin1String("double")   ? QStringLiteral("\"")
                          : action.value(QStringLiteral("Quote")) == QLatin1String("single") ? QStringLiteral("'")
                                                                                             : QString();
    QString line = action.value(QStringLiteral("Exec"));
    line.replace(QStringLiteral("%F"), quote + folder + quote);
    if (line.contains(QLatin1Char('%'))) {
        qFatal("token in %s not expanded by this test", qPrintable(line));
    }
    return ShellWords(line);
}

struct Opened {
    bool ended = false;
    int exitCode = -1;
    QString folder;
    QString mode;
    QByteArray errors;
};

// Runs a command line whose first word is "quivet" (found on PATH, as the desktop finds it) and reads the report.
Opened Run(const QStringList& command, const QString& binFolder, const QString& workingFolder = {},
           const QProcessEnvironment& extra = {}) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUIVET_REPORT_START"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PATH"),
                       binFolder + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(extra);
    program.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty()) {
        program.setWorkingDirectory(workingFolder);
    }
    program.start(command.first() == QLatin1String("quivet") ? binFolder + QStringLiteral("/quivet") : command.first(),
                  command.mid(1));
    Opened opened;
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return opened;
    }
    opened.ended = program.exitStatus() == QProcess::NormalExit;
    opened.exitCode = program.exitCode();
    opened.errors = program.readAllStandardError();
    for (const QString& line : QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("folder="))) {
            opened.folder = line.mid(7);
        } else if (line.startsWith(QLatin1String("mode="))) {
            opened.mode = line.mid(5);
        }
    }
    return opened;
}

} // namespace

class DesktopActionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void desktopEntryOpensFoldersAndFiles();
    void execLinesOpenTheFolderInTheirMode_data();
    void execLinesOpenTheFolderInTheirMode();
    void actionsFromTheMenuWithoutAFolderKeepTheirMode();
    void nautilusScriptOpensTheSelectedFolderInTheModeOfItsName_data();
    void nautilusScriptOpensTheSelectedFolderInTheModeOfItsName();

private:
    QTemporaryDir _dir;
    QString _bin;    // holds "quivet", the program under test, as the desktop finds it on PATH
    QString _folder; // the folder the file manager's user right-clicks
};

void DesktopActionsTest::initTestCase() {
    QVERIFY(_dir.isValid());
    _bin = _dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(_bin));
    QVERIFY(QFile::link(QStringLiteral(QUIVET_GUI), _bin + QStringLiteral("/quivet")));
    // Blanks, a second blank, Japanese: a field code left unquoted or split would lose the folder.
    _folder = _dir.filePath(QStringLiteral("写真  2021 夏"));
    QVERIFY(QDir().mkpath(_folder + QStringLiteral("/inner")));
}

void DesktopActionsTest::desktopEntryOpensFoldersAndFiles() {
    const QMap<QString, Group> entry = ReadKeyFile(SourceFile(QStringLiteral("data/quivet.desktop.in")));
    const Group main = entry.value(QStringLiteral("Desktop Entry"));
    QVERIFY(main.value(QStringLiteral("MimeType")).split(QLatin1Char(';')).contains(QStringLiteral("inode/directory")));
    QVERIFY(main.value(QStringLiteral("MimeType"))
                .split(QLatin1Char(';'))
                .contains(QStringLiteral("application/x-quivet-settings")));
    QCOMPARE(main.value(QStringLiteral("Actions")), QStringLiteral("trial;run;"));
    const QMap<QString, Group> menu =
        ReadKeyFile(SourceFile(QStringLiteral("data/file-managers/dolphin-servicemenu.desktop")));
    QVERIFY(menu.value(QStringLiteral("Desktop Entry"))
                .value(QStringLiteral("MimeType"))
                .split(QLatin1Char(';'))
                .contains(QStringLiteral("inode/directory")));
    QCOMPARE(menu.value(QStringLiteral("Desktop Entry")).value(QStringLiteral("Actions")),
             QStringLiteral("quivetTrial;quivetRun;"));
    QCOMPARE(menu.value(QStringLiteral("Desktop Entry")).value(QStringLiteral("X-KDE-RequiredNumberOfUrls")),
             QStringLiteral("1"));
    for (const char* name : {"nemo-trial.nemo_action", "nemo-run.nemo_action"}) {
        const Group action = ReadKeyFile(SourceFile(QStringLiteral("data/file-managers/") + QLatin1String(name)))
                                 .value(QStringLiteral("Nemo Action"));
        QCOMPARE(action.value(QStringLiteral("Extensions")), QStringLiteral("dir;"));
        QCOMPARE(action.value(QStringLiteral("Selection")), QStringLiteral("s"));
    }
}

void DesktopActionsTest::execLinesOpenTheFolderInTheirMode_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("mode");
    const QString entry = QStringLiteral("data/quivet.desktop.in");
    const QString menu = QStringLiteral("data/file-managers/dolphin-servicemenu.desktop");
    QTest::newRow("desktop entry: open with") << entry << U("Desktop Entry") << U("real");
    QTest::newRow("desktop action: trial run") << entry << U("Desktop Action trial") << U("trial");
    QTest::newRow("desktop action: date now") << entry << U("Desktop Action run") << U("real");
    QTest::newRow("Dolphin: trial run") << menu << U("Desktop Action quivetTrial") << U("trial");
    QTest::newRow("Dolphin: date now") << menu << U("Desktop Action quivetRun") << U("real");
    QTest::newRow("Nemo: trial run") << U("data/file-managers/nemo-trial.nemo_action") << U("Nemo Action")
                                     << U("trial");
    QTest::newRow("Nemo: date now") << U("data/file-managers/nemo-run.nemo_action") << U("Nemo Action") << U("real");
}

void DesktopActionsTest::execLinesOpenTheFolderInTheirMode() {
    QFETCH(QString, file);
    QFETCH(QString, group);
    QFETCH(QString, mode);
    const Group action = ReadKeyFile(SourceFile(file)).value(group);
    QVERIFY2(action.contains(QStringLiteral("Exec")), qPrintable(file + U(": [") + group + U("]")));
    const QStringList command = group == QLatin1String("Nemo Action")
                                    ? ExpandNemoExec(action, _folder)
                                    : ExpandDesktopExec(action.value(QStringLiteral("Exec")), _folder);
    QCOMPARE(command.first(), QStringLiteral("quivet"));
    QCOMPARE(command.last(), _folder);
    const Opened opened = Run(command, _bin);
    QVERIFY2(opened.ended, "the program did not end");
    QVERIFY2(opened.exitCode == 0, opened.errors.constData());
    QCOMPARE(opened.folder, _folder);
    QCOMPARE(opened.mode, mode);
}

void DesktopActionsTest::actionsFromTheMenuWithoutAFolderKeepTheirMode() {
    // Started from the application menu, %F stands for nothing: the window opens as it always does, in the mode.
    const QMap<QString, Group> entry = ReadKeyFile(SourceFile(QStringLiteral("data/quivet.desktop.in")));
    for (const auto& [group, mode] : {std::pair{"Desktop Action trial", "trial"}, {"Desktop Action run", "real"}}) {
        QStringList command = ExpandDesktopExec(entry.value(U(group)).value(QStringLiteral("Exec")), {});
        command.removeAll(QString());
        const Opened opened = Run(command, _bin);
        QVERIFY2(opened.ended && opened.exitCode == 0, opened.errors.constData());
        QCOMPARE(opened.mode, U(mode));
    }
}

void DesktopActionsTest::nautilusScriptOpensTheSelectedFolderInTheModeOfItsName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("pathsGiven");
    QTest::newRow("試行, paths in the environment") << U("Quivet 試行 (trial run)") << U("trial") << true;
    QTest::newRow("実行, paths in the environment") << U("Quivet 実行 (date now)") << U("real") << true;
    QTest::newRow("trial, names relative to the folder shown") << U("Quivet trial") << U("trial") << false;
}

void DesktopActionsTest::nautilusScriptOpensTheSelectedFolderInTheModeOfItsName() {
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(bool, pathsGiven);
    // Installed as the README says: a copy under the name the menu shows, executable.
    const QString scripts = _dir.filePath(QStringLiteral("nautilus/scripts"));
    QVERIFY(QDir().mkpath(scripts));
    const QString script = scripts + QLatin1Char('/') + name;
    QFile::remove(script);
    QVERIFY(QFile::copy(SourceFile(QStringLiteral("data/file-managers/nautilus-script")), script));
    QVERIFY(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // Nautilus runs a script in the folder shown, with the selected names as arguments and, for local files, their
    // paths one a line in NAUTILUS_SCRIPT_SELECTED_FILE_PATHS.
    const QFileInfo folder(_folder);
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"),
                 pathsGiven ? _folder + QLatin1Char('\n') : QString());
    const Opened opened = Run({script, folder.fileName()}, _bin, folder.path(), extra);
    QVERIFY2(opened.ended && opened.exitCode == 0, opened.errors.constData());
    QCOMPARE(opened.folder, _folder);
    QCOMPARE(opened.mode, mode);
}

QTEST_GUILESS_MAIN(DesktopActionsTest)
#include "desktop_actions_test.moc"
