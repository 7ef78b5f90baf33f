/*
 * Fetches a desktop icon once per file extension and remembers the index of the image pair it
 * added to the shared ImageList. PairFor lower-cases the extension and answers from the hash when
 * it can. Otherwise it asks the MIME database by extension and then the icon theme. Release drops
 * the hash and the added images together, so no remembered index outlives its images.
 */
#include "run/file_icon_cache.h"

#include "widgets/image_list.h"

#include <QDir>
#include <QIcon>
#include <QMimeDatabase>

#include <algorithm>

namespace quivet {
namespace {

QIcon IconForExtension(const QString& extension) {
    // The base name "x" only gives the extension something to attach to: ".txt" is matched as
    // "x.txt".
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + extension, QMimeDatabase::MatchExtension);
    // The default type means no extension matched. Nothing is cached, so the next file with this
    // extension asks again.
    if (type.isDefault()) {
        return {};
    }
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) {
        icon = QIcon::fromTheme(type.genericIconName());
    }
    return icon;
}

} // namespace

QString FileExtension(const QString& fileName) {
    // The later of '/' and the native separator ends the directory part. So "a.b/c" has no
    // extension, while "a/b.c" gives ".c".
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QDir::separator()));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? fileName.mid(dot) : QString();
}

int FileIconCache::PairFor(const QString& fileName) {
    const QString extension = FileExtension(fileName).toLower();
    if (extension.isEmpty()) {
        return -1;
    }
    if (const auto found = _pairs.constFind(extension); found != _pairs.constEnd()) {
        return found.value();
    }
    const QIcon icon = IconForExtension(extension);
    // A theme without the icon is not cached either, matching the header's promise to retry.
    if (icon.isNull()) {
        return -1;
    }
    const int first = _images.AddPair(icon);
    _pairs.insert(extension, first);
    return first;
}

void FileIconCache::Release() {
    _pairs.clear();
    _images.ReleaseFileTypes();
}

} // namespace quivet
