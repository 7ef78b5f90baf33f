// Where the desktop program finds the data installed beside it: the help guide and the translations.
#pragma once

#include "launch/interface_language.h"

#include <QIcon>
#include <QLocale>
#include <QString>

namespace quivet {

// The help guide's start page for a program in `programDir`, in the locale's language when the guide has it
// (Japanese or English), else in the other one; empty when no guide is installed or staged.
QString HelpGuideFile(const QString& programDir, const QLocale& locale);

// The folder of the translation files ("quivet_ja.qm", ...); empty when there is none.
QString TranslationsDirectory(const QString& programDir);

// Translates the interface into `language` from now on: Quivet's own texts (written in Japanese) from
// "quivet_en.qm" for English, Qt's own dialogs and buttons from Qt's "qtbase_ja.qm" for Japanese. The
// translations of an earlier call are removed; widgets made afterwards use the new language.
void UseInterfaceLanguage(InterfaceLanguage language);

// The program's icon (a folder with a clock) in every size installed or staged beside the program, else the
// icon theme's; null when there is none.
QIcon ApplicationIcon(const QString& programDir);

} // namespace quivet
