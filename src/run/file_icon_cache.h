// extIcons: the icon pair of each file extension met in the results, fetched once per extension.
#pragma once

#include <QHash>
#include <QString>

namespace quivet {

class ImageList;

class FileIconCache {
public:
    explicit FileIconCache(ImageList& images) : _images(images) {}

    // Index of the stamped icon of the file's extension (the not-stamped one follows it), or -1 when the
    // desktop has no icon for it; such an extension is tried again with its next file.
    int PairFor(const QString& fileName);
    // Forgets every entry and the images it added.
    void Release();

private:
    ImageList& _images;
    QHash<QString, int> _pairs; // extension with its dot, in lower case
};

// The extension with its dot, from the last dot of the last path component; empty when there is none.
QString FileExtension(const QString& fileName);

} // namespace quivet
