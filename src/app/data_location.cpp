#include "app/data_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTranslator>

namespace quivet {
namespace {

// The "share" folders that may serve a program in `programDir`: the installed layout (bin/../share), then the
// build tree's staging; both paths are computed by CMake, so a relocated installation keeps working.
QStringList DataCandidates(const QString& programDir) {
    const QDir dir(programDir);
    return {
        QDir::cleanPath(dir.filePath(QStringLiteral(QUIVET_INSTALLED_DATA))),
        QDir::cleanPath(dir.filePath(QStringLiteral(QUIVET_BUILD_DATA))),
    };
}

} // namespace

QString HelpGuideFile(const QString& programDir, const QLocale& locale) {
    const bool japanese = locale.language() == QLocale::Japanese;
    const QStringList languages = japanese ? QStringList{QStringLiteral("ja"), QStringLiteral("en")}
                                           : QStringList{QStringLiteral("en"), QStringLiteral("ja")};
    for (const QString& share : DataCandidates(programDir)) {
        for (const QString& language : languages) {
            const QString page = share + QStringLiteral("/doc/quivet/") + language + QStringLiteral("/index.html");
            if (QFileInfo(page).isFile()) {
                return page;
            }
        }
    }
    return {};
}

QString TranslationsDirectory(const QString& programDir) {
    for (const QString& share : DataCandidates(programDir)) {
        const QString folder = share + QStringLiteral("/quivet/translations");
        if (QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return {};
}

void LoadTranslations(QCoreApplication& app) {
    const QString folder = TranslationsDirectory(QCoreApplication::applicationDirPath());
    auto* translator = new QTranslator(&app);
    if (!folder.isEmpty() && translator->load(QLocale(), QStringLiteral("quivet"), QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace quivet
