// ImageList1: the window's 16 x 16 images by index, shared by the actions, the folder-list panel and the results.
#pragma once

#include <QIcon>

#include <vector>

namespace quivet {

// Indices that rows, actions and menus rely on.
enum ImageIndex : int {
    imgStart = 0,
    imgStop = 1,
    imgExit = 2,
    imgHelp = 3,
    imgAbout = 4,
    imgFolder = 5,
    imgFolderNotStamped = 6,
    imgDesktop = 7,
    imgPersonal = 8,
    imgMyComputer = 9,
    imgNetwork = 10,
    imgSpecialFiles = 11, // also the icon of an ignored file
    imgUpdateOldest = 12,
    imgUpdateNewest = 13,
    imgCreateOldest = 14,
    imgCreateNewest = 15,
    imgZip = 16, // each "stamped" image is followed by its not-stamped variant
    imgLzh = 18,
    imgFile = 20,
    imgSimulation = 22,
    imgMark = 23,
    imgFirstFileType = 24 // file-type icons are appended from here on, in pairs
};

class ImageList {
public:
    ImageList();

    const QIcon& At(int index) const;
    int Count() const { return static_cast<int>(_icons.size()); }
    // Appends an icon and its not-stamped variant; returns the index of the first.
    int AddPair(const QIcon& icon);
    // Drops the file-type pairs appended after start-up.
    void ReleaseFileTypes();

    // The icon with the not-stamped badge drawn over its lower-right corner.
    static QIcon WithBadge(const QIcon& base);
    // The icon, and in its "on" state the same with a check mark: styles that draw a checked menu item's
    // icon in place of the check box (Fusion) show the state with it.
    static QIcon WithCheckMark(const QIcon& base);

private:
    std::vector<QIcon> _icons;
};

// An icon of the desktop's icon theme, or the fallback when the theme has none.
QIcon ThemeIcon(const char* name, const QIcon& fallback);

} // namespace quivet
