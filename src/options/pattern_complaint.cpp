/*
 * Compiles the pattern from its UTF-8 bytes and turns a failure into a translated message naming
 * the one-based character where the compiler stopped.
 */
#include "options/pattern_complaint.h"

#include "engine/path_exclusion.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>

namespace quivet {

QString PatternComplaint(const QString& pattern) {
    const QByteArray utf8 = pattern.toUtf8();
    const CompiledPattern compiled(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (compiled.IsValid()) {
        return {};
    }
    // The compiler counts bytes of UTF-8; the user counts characters.
    const qsizetype offset = std::min<qsizetype>(static_cast<qsizetype>(compiled.ErrorOffset()), utf8.size());
    // Example: offset 3 after "aé" (three bytes) decodes to two characters, so character 3 is
    // named.
    const qsizetype character = QString::fromUtf8(utf8.left(offset)).size() + 1;
    return QCoreApplication::translate("quivet::TfrmOPTION", "この正規表現は使えません（%1 文字目）: %2")
        .arg(character)
        .arg(QString::fromStdString(compiled.Error()));
}

} // namespace quivet
