// Where the desktop program finds the data installed beside it: the help guide and the translations.
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace quivet {

// The help guide's start page for a program in `programDir`, in the locale's language when the guide has it
// (Japanese or English), else in the other one; empty when no guide is installed or staged.
QString HelpGuideFile(const QString& programDir, const QLocale& locale);

// The folder of the translation files ("quivet_ja.qm", ...); empty when there is none.
QString TranslationsDirectory(const QString& programDir);

// Installs the translation of the interface for the system's locale, when one is there.
void LoadTranslations(QCoreApplication& app);

} // namespace quivet
