/*
 * Builds the program's fixed set of 16-pixel icons from the desktop theme, falling back to Qt's
 * standard icons or to pictures drawn here. It also appends pairs of icons for further file types.
 * Several entries come as a plain icon followed by the same icon with the amber not-stamped badge
 * in its lower right corner, so the badged form sits at the next index. The order of the
 * constructor's list is what the indices refer to; AddPair extends the list and ReleaseFileTypes
 * cuts it back.
 */
#include "widgets/image_list.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace quivet {
namespace {

constexpr int kSize = 16;

QIcon StandardIcon(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which);
}

QPixmap Canvas() {
    QPixmap pixmap(kSize, kSize);
    // The pixmap is transparent, so anything left unpainted shows the background.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap BasePixmap(const QIcon& base) {
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    // The icon is painted scaled into the full 16 x 16 square.
    base.paint(&painter, QRect(0, 0, kSize, kSize));
    return pixmap;
}

// The not-stamped mark: a small amber warning badge, 7 x 7 pixels.
void DrawMark(QPainter& painter, int x, int y) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(x + 3.5, y);
    triangle.lineTo(x + 7, y + 7);
    triangle.lineTo(x, y + 7);
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor(0xF5, 0xA6, 0x23));
    painter.setPen(QColor(0x7A, 0x4A, 0x00));
    painter.drawPath(triangle);
    painter.drawLine(QPointF(x + 3.5, y + 2.5), QPointF(x + 3.5, y + 4.5));
}

QIcon MarkAlone() {
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    // With kSize at 16, the badge's box starts at (9, 8), so the triangle fills x 9 to 16 and y 8
    // to 15, the lower right corner.
    DrawMark(painter, kSize - 7, kSize - 8);
    return QIcon(pixmap);
}

// A drawn glyph for images that no theme provides: a rounded square with one or two letters.
QIcon Glyph(const QColor& colour, const QString& letters) {
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(150));
    painter.drawRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 3, 3);
    QFont font = painter.font();
    // Two letters need a smaller font to fit inside the 16-pixel square.
    font.setPixelSize(letters.size() > 1 ? 7 : 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

// A date-mode picture: a clock face with an arrow up (newest) or down (oldest), tinted per time kind.
QIcon DateModeIcon(const QColor& colour, bool newest) {
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(140), 1.2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    // The hands run from the dial's centre at (6, 6) up and to the right. The arrow sits in the
    // lower right, outside the 10-pixel dial.
    painter.drawLine(QPointF(6, 6), QPointF(6, 3));
    painter.drawLine(QPointF(6, 6), QPointF(8.5, 6));
    QPainterPath arrow;
    // Newest points the triangle up; oldest points it down.
    if (newest) {
        arrow.moveTo(12.5, 8);
        arrow.lineTo(16, 12);
        arrow.lineTo(9, 12);
    } else {
        arrow.moveTo(9, 11);
        arrow.lineTo(16, 11);
        arrow.lineTo(12.5, 15);
    }
    arrow.closeSubpath();
    painter.fillPath(arrow, colour);
    return QIcon(pixmap);
}

QIcon MimeIcon(const QString& sampleName, const QIcon& fallback) {
    // The match uses the sample name's extension alone, so no file is read. The specific icon name
    // is tried before the generic one.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(sampleName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) {
        icon = QIcon::fromTheme(type.genericIconName());
    }
    return icon.isNull() ? fallback : icon;
}

void UseInstalledThemeAsFallback() {
    // Without a desktop session (offscreen, bare X servers) Qt has no theme; the one Debian installs serves.
    if (QIcon::fromTheme(QStringLiteral("folder")).isNull()) {
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    }
}

} // namespace

QIcon ThemeIcon(const char* name, const QIcon& fallback) {
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
    return icon.isNull() ? fallback : icon;
}

QIcon ImageList::WithBadge(const QIcon& base) {
    QPixmap pixmap = BasePixmap(base);
    QPainter painter(&pixmap);
    DrawMark(painter, kSize - 7, kSize - 8);
    return QIcon(pixmap);
}

QIcon ImageList::WithCheckMark(const QIcon& base) {
    const QPixmap off = BasePixmap(base);
    QPixmap on = off;
    QPainter painter(&on);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tick in the lower-right corner, drawn on a light halo so it reads on every icon and palette.
    QPainterPath tick;
    tick.moveTo(8.5, 11.5);
    tick.lineTo(11, 14);
    tick.lineTo(15, 8.5);
    painter.setBrush(Qt::NoBrush);
    // A wide translucent white stroke is drawn first and the narrower green one over it, which
    // makes the halo.
    painter.setPen(QPen(QColor(255, 255, 255, 230), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    painter.setPen(QPen(QColor(0x1E, 0x7B, 0x34), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    // Painting on `on` must end before the pixmap is copied into the icon.
    painter.end();
    QIcon icon;
    // Each mode gets the same Off and On pair, so the check state decides which picture shows, not
    // hover or selection.
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected}) {
        icon.addPixmap(off, mode, QIcon::Off);
        icon.addPixmap(on, mode, QIcon::On);
    }
    return icon;
}

ImageList::ImageList() {
    UseInstalledThemeAsFallback();
    // The order of the list below must stay as it is: each position is an index used by At, and
    // each badged icon comes right after its plain one.
    const QIcon folder = ThemeIcon("folder", StandardIcon(QStyle::SP_DirIcon));
    const QIcon file = ThemeIcon("text-x-generic", StandardIcon(QStyle::SP_FileIcon));
    const QIcon zip = MimeIcon(QStringLiteral("a.zip"), Glyph(QColor(0xB0, 0x7A, 0x1E), QStringLiteral("Z")));
    const QIcon lzh = MimeIcon(QStringLiteral("a.lzh"), Glyph(QColor(0x8A, 0x5A, 0x2B), QStringLiteral("L")));
    const QIcon specialFiles = Glyph(QColor(0x88, 0x88, 0x88), QStringLiteral("S"));
    const QColor update(0x2D, 0x6C, 0xC0);
    const QColor create(0x2E, 0x8B, 0x57);
    _icons = {
        ThemeIcon("media-playback-start", StandardIcon(QStyle::SP_MediaPlay)),
        ThemeIcon("media-playback-stop", StandardIcon(QStyle::SP_MediaStop)),
        ThemeIcon("application-exit", StandardIcon(QStyle::SP_DialogCloseButton)),
        ThemeIcon("help-browser", StandardIcon(QStyle::SP_DialogHelpButton)),
        ThemeIcon("help-about", StandardIcon(QStyle::SP_MessageBoxInformation)),
        folder,
        WithBadge(folder),
        ThemeIcon("user-desktop", StandardIcon(QStyle::SP_DesktopIcon)),
        ThemeIcon("folder-documents", folder),
        ThemeIcon("computer", StandardIcon(QStyle::SP_ComputerIcon)),
        ThemeIcon("network-workgroup", StandardIcon(QStyle::SP_DriveNetIcon)),
        specialFiles,
        DateModeIcon(update, false),
        DateModeIcon(update, true),
        DateModeIcon(create, false),
        DateModeIcon(create, true),
        zip,
        WithBadge(zip),
        lzh,
        WithBadge(lzh),
        file,
        WithBadge(file),
        ThemeIcon("system-run", Glyph(QColor(0x6A, 0x4C, 0x9C), QStringLiteral("T"))),
        MarkAlone(),
    };
}

const QIcon& ImageList::At(int index) const {
    static const QIcon none;
    // An index out of range gets a static empty icon, so the returned reference stays valid.
    return index >= 0 && index < Count() ? _icons[static_cast<std::size_t>(index)] : none;
}

int ImageList::AddPair(const QIcon& icon) {
    // Returns the index of the plain icon; its badged form is at first + 1.
    const int first = Count();
    _icons.push_back(icon);
    _icons.push_back(WithBadge(icon));
    return first;
}

void ImageList::ReleaseFileTypes() {
    // Entries at and after imgFirstFileType are dropped; a list that is not longer than that is
    // left alone.
    if (Count() > imgFirstFileType) {
        _icons.resize(imgFirstFileType);
    }
}

} // namespace quivet
