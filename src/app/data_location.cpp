/*
 * Finds the data installed or staged beside the program by trying two share folders in turn, the
 * installed layout first and the build tree's staging second, and returning the first one that
 * holds what is asked for. The guide, translation and icon lookups all walk the same list from
 * DataCandidates, so they agree on which tree wins. UseInterfaceLanguage keeps the translators it
 * installed in a function-local list, so each call first removes and deletes those of the call
 * before and then installs at most one new translator per wanted file.
 */
#include "app/data_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

namespace quivet {
namespace {

// The "share" folders that may serve a program in `programDir`: the installed layout (bin/../share), then the
// build tree's staging; both paths are computed by CMake, so a relocated installation keeps working.
QStringList DataCandidates(const QString& programDir) {
    // QDir::filePath joins a relative path onto programDir, and cleanPath folds the "dir/.."
    // steps, so "bin/../share" ends up as the plain share folder.
    const QDir dir(programDir);
    return {
        QDir::cleanPath(dir.filePath(QStringLiteral(QUIVET_INSTALLED_DATA))),
        QDir::cleanPath(dir.filePath(QStringLiteral(QUIVET_BUILD_DATA))),
    };
}

} // namespace

QString HelpGuideFile(const QString& programDir, const QLocale& locale) {
    const bool japanese = locale.language() == QLocale::Japanese;
    // The preferred language comes first and the other follows as a fallback: a French or German
    // locale searches "en" then "ja", and only a Japanese locale searches "ja" first.
    const QStringList languages = japanese ? QStringList{QStringLiteral("ja"), QStringLiteral("en")}
                                           : QStringList{QStringLiteral("en"), QStringLiteral("ja")};
    // Share folders form the outer loop, so an installed guide in the fallback language wins over
    // a staged guide in the preferred one.
    for (const QString& share : DataCandidates(programDir)) {
        for (const QString& language : languages) {
            const QString page = share + QStringLiteral("/doc/quivet/") + language + QStringLiteral("/index.html");
            if (QFileInfo(page).isFile()) {
                return page;
            }
        }
    }
    // An empty string means no guide exists in either share folder; the caller decides what that
    // means for the Help command.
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

void UseInterfaceLanguage(InterfaceLanguage language) {
    // Owned by the application, so they live as long as the texts they translate.
    static QList<QPointer<QTranslator>> installed;
    // The QPointer reads null if the translator was already destroyed, for instance with its
    // parent the application, so it is neither removed nor deleted twice.
    for (const QPointer<QTranslator>& translator : std::as_const(installed)) {
        if (translator != nullptr) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    // Every pointer kept from the earlier call is gone now, so the list only ever holds
    // translators installed by the current call.
    installed.clear();
    const QString ours = TranslationsDirectory(QCoreApplication::applicationDirPath());
    // Each entry pairs a file name with the folder to load it from; for English only the first
    // gets a folder and for Japanese only the second. An empty folder marks a file that is not
    // wanted, and the loop below skips it.
    const std::pair<QString, QString> wanted[] = {
        {QStringLiteral("quivet_en"), language == InterfaceLanguage::English ? ours : QString()},
        {QStringLiteral("qtbase_ja"),
         language == InterfaceLanguage::Japanese ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : QString()}};
    for (const auto& [name, folder] : wanted) {
        // The application is the parent, so an installed translator lives until the application
        // ends unless the next call deletes it first.
        auto* translator = new QTranslator(QCoreApplication::instance());
        // The empty check comes first, so no load is tried for an unwanted file. If "quivet_en"
        // cannot be loaded, for example because TranslationsDirectory found nothing, the interface
        // keeps its Japanese source texts.
        if (!folder.isEmpty() && translator->load(name, folder)) {
            QCoreApplication::installTranslator(translator);
            installed.append(translator);
        } else {
            // A translator that was not installed is deleted at once, so `installed` holds only
            // translators that QCoreApplication knows about.
            delete translator;
        }
    }
}

QIcon ApplicationIcon(const QString& programDir) {
    QIcon icon;
    for (const QString& share : DataCandidates(programDir)) {
        const QDir sizes(share + QStringLiteral("/icons/hicolor"));
        // Each subfolder of hicolor is one size; the PNGs from all sizes go into one QIcon, which
        // then picks the closest size for each use.
        for (const QString& size : sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString png = sizes.filePath(size + QStringLiteral("/apps/quivet.png"));
            if (QFileInfo(png).isFile()) {
                icon.addFile(png);
            }
        }
        // The search stops at the first share folder that gave any size, so installed and staged
        // icons are never mixed in one QIcon.
        if (!icon.isNull()) {
            return icon;
        }
    }
    // Reached only when neither share folder had any PNG; the theme may have no "quivet" icon
    // either, and then the result is null.
    return QIcon::fromTheme(QStringLiteral("quivet"));
}

} // namespace quivet
