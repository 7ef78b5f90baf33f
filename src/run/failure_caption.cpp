/*
 * Turns a StampFailure into one line of text in the interface language. Pattern picks the
 * translatable pattern for the failure's kind under a single translation context, and
 * FailureCaption puts the failure's reason where that pattern's first "%1" is. Kinds whose pattern
 * has no "%1" drop the reason. FailureKind::None, or any value not listed, gives an empty caption.
 */
#include "run/failure_caption.h"

#include <QCoreApplication>

namespace quivet {
namespace {

// Every pattern is looked up under this one context, so a translation must be filed under the same
// name to be found.
const char* const kContext = "quivet::FailureCaption";

// The text of each kind with "%1" where the system's reason (or the date) goes.
QString Pattern(FailureKind kind) {
    switch (kind) {
    case FailureKind::None:
        // None has no text; it leaves the switch and gets the empty string below.
        break;
    case FailureKind::FolderNotRead:
        return QCoreApplication::translate(kContext, "フォルダを読めません: %1");
    case FailureKind::TimesNotSet:
        return QCoreApplication::translate(kContext, "日時を設定できません: %1");
    case FailureKind::DateNotHeld:
        return QCoreApplication::translate(kContext,
                                           "日時を設定できません: ファイルシステムが %1 という日時を保持できません");
    case FailureKind::JournalNotWritten:
        return QCoreApplication::translate(kContext, "日時を設定できません: 元に戻すための記録を書けません: %1");
    case FailureKind::JournalTimesNotRead:
        return QCoreApplication::translate(kContext, "日時を設定できません: 元に戻すための記録に今の日時を読めません");
    case FailureKind::CreationNotSettable:
        return QCoreApplication::translate(kContext, "このファイルシステムでは作成日時を設定できません");
    case FailureKind::OtherTimeStored:
        return QCoreApplication::translate(kContext, "ファイルシステムが書き込んだのとは別の日時を保存しました");
    case FailureKind::NotOpened:
        return QCoreApplication::translate(kContext, "開けません: %1");
    case FailureKind::TimesNotRead:
        return QCoreApplication::translate(kContext, "日時を読めません");
    case FailureKind::PathThroughLink:
        return QCoreApplication::translate(kContext,
                                           "パスがシンボリックリンクを通るようになっています: そのまま残します");
    case FailureKind::NoLongerFolder:
        return QCoreApplication::translate(kContext, "フォルダではなくなっています");
    case FailureKind::NoLongerFile:
        return QCoreApplication::translate(kContext, "ファイルではなくなっています");
    case FailureKind::ChangedAfterRun:
        return QCoreApplication::translate(kContext, "実行の後に変更されています: そのまま残します");
    }
    // Reached for None and for any enum value the switch does not list, so such a failure shows no
    // caption.
    return {};
}

} // namespace

QString FailureCaption(const StampFailure& failure) {
    QString caption = Pattern(failure.kind);
    // The reason is the system's own text (or a date), never a translation pattern.
    const qsizetype at = caption.indexOf(QLatin1String("%1"));
    // Only the first "%1" is filled, and by position rather than with arg(). Markers such as "%2"
    // inside the reason therefore stay as written. A pattern without "%1" comes back unchanged.
    if (at >= 0) {
        caption.replace(at, 2, QString::fromStdString(failure.reason));
    }
    return caption;
}

} // namespace quivet
