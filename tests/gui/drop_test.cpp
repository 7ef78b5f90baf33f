// Files dropped on the main window: folders, files, shortcuts, links and ".fl" files fill the folder list.
#include "gui_test_support.h"

#include "../settings/shell_link_builder.h"
#include "app/folder_list_panel.h"
#include "app/main_window.h"
#include "settings/list_text.h"
#include "settings/option_file.h"
#include "temp_dir.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

#include <filesystem>

using namespace quivet;
using namespace quivet::test;

namespace {

// Drops the paths on the window as the desktop does: the drag enters, then it is dropped.
void Drop(TfrmQuivet& window, const std::vector<std::string>& paths) {
    // The mime data lives on the stack for both events; each path becomes a file URL, as a desktop
    // drag carries it.
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls.push_back(QUrl::fromLocalFile(Q(path)));
    }
    data.setUrls(urls);
    const QPoint centre = window.rect().center();
    // The enter event goes first because a drop reaches only a widget that accepted the drag's
    // entry. A failing QVERIFY here returns from Drop only; the calling test goes on.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

// Builds shell-link bytes whose ANSI and Unicode base paths both name `target`, writes them to
// `name` under `dir`, and returns the written file's path.
std::string Shortcut(const TempDir& dir, const std::string& name, const std::string& target) {
    ShellLinkParts parts;
    parts.ansiBasePath = target;
    parts.unicodeBasePath = std::u16string(target.begin(), target.end()); // the test paths are ASCII
    return dir.MakeFile(name, ShellLinkBytes(parts));
}

// The entries' paths in list order, for checks where check marks do not matter.
std::vector<std::string> Captions(const TFolderListPanel& panel) {
    std::vector<std::string> captions;
    for (const ListItem& item : panel.Items()) {
        captions.push_back(item.caption);
    }
    return captions;
}

} // namespace

class DropTest : public QObject {
    Q_OBJECT

private slots:
    void droppedNamesAddTheirFolders_data();
    void droppedNamesAddTheirFolders();
    void droppingAListedFolderAgainSelectsIt();
    void droppingSeveralFoldersSelectsTheLast();
    void droppedPlainListReplacesTheEntries();
    void droppedOptionFileKeepsItsOwnRoot();
};

void DropTest::droppedNamesAddTheirFolders_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("file") << QStringLiteral("file");
    QTest::newRow("shortcut to the folder") << QStringLiteral("shortcut to folder");
    QTest::newRow("shortcut to a file in it") << QStringLiteral("shortcut to file");
    QTest::newRow("symbolic link to the folder") << QStringLiteral("link");
}

// Every kind of dropped name must end as the one checked entry for the real folder. A file gives
// its folder, a shortcut gives its target's folder, and a link gives the folder it points to. The
// hidden panel must then show, and Start must become enabled.
void DropTest::droppedNamesAddTheirFolders() {
    QFETCH(QString, kind);
    TempDir dir;
    const std::string folder = dir.MakeFolder("target folder");
    const std::string file = dir.MakeFile("target folder/photo.jpg", "x");
    std::string dropped = folder;
    if (kind == QStringLiteral("file")) {
        dropped = file;
    } else if (kind == QStringLiteral("shortcut to folder")) {
        // The upper-case ".LNK" here and the lower-case ".lnk" below must both be taken as
        // shortcuts.
        dropped = Shortcut(dir, "elsewhere/Folder.LNK", folder);
    } else if (kind == QStringLiteral("shortcut to file")) {
        dropped = Shortcut(dir, "elsewhere/photo.lnk", file);
    } else if (kind == QStringLiteral("link")) {
        dropped = dir / "link";
        // The link's own path differs from `folder`; since the expected entry is `folder`, the
        // link must be resolved rather than listed as it stands.
        std::filesystem::create_directory_symlink(folder, dropped);
    }
    TfrmQuivet window;
    QVERIFY(!window.IsFolderListShown());
    Drop(window, {dropped});
    QCOMPARE(Panel(window)->Items(), (std::vector<ListItem>{{folder, true}}));
    QVERIFY(window.IsFolderListShown());
    QVERIFY(Action(window, "actStart")->isEnabled());
}

// A folder already listed is not added twice. Dropping it again moves the selection to it alone.
void DropTest::droppingAListedFolderAgainSelectsIt() {
    TempDir dir;
    const std::string first = dir.MakeFolder("first");
    const std::string second = dir.MakeFolder("second");
    TfrmQuivet window;
    Drop(window, {first, second});
    Drop(window, {dir / "missing"}); // names nothing: adds nothing, says nothing
    Drop(window, {first});
    QCOMPARE(Captions(*Panel(window)), (std::vector<std::string>{first, second}));
    QCOMPARE(Panel(window)->selectedItems().size(), 1);
    QCOMPARE(Panel(window)->selectedItems().first()->text(0), Q(first));
}

// All three are added in drop order. Only the last is selected, and the status line shows its
// path.
void DropTest::droppingSeveralFoldersSelectsTheLast() {
    TempDir dir;
    const std::vector<std::string> folders = {dir.MakeFolder("a"), dir.MakeFolder("b"), dir.MakeFolder("c")};
    TfrmQuivet window;
    Drop(window, folders);
    QCOMPARE(Captions(*Panel(window)), folders);
    QCOMPARE(Panel(window)->selectedItems().size(), 1);
    QCOMPARE(Panel(window)->selectedItems().first()->text(0), Q(folders[2]));
    QCOMPARE(window.StatusText(), Q(folders[2]));
}

// A dropped list file replaces what was listed: "before" disappears. A line prefixed with "\b"
// loads unchecked, and the missing "gone" folder is left out. The file name uses an upper-case
// extension.
void DropTest::droppedPlainListReplacesTheEntries() {
    TempDir dir;
    const std::string kept = dir.MakeFolder("kept");
    const std::string unchecked = dir.MakeFolder("unchecked");
    const std::string list =
        dir.MakeFile("folders.FL", "\xEF\xBB\xBF" + kept + "\r\n\b" + unchecked + "\r\n" + (dir / "gone") + "\r\n");
    TfrmQuivet window;
    window.AddFolderToList(Q(dir.MakeFolder("before")));
    Drop(window, {list});
    QCOMPARE(Panel(window)->Items(), (std::vector<ListItem>{{kept, true}, {unchecked, false}}));
    QVERIFY(window.IsFolderListShown());
}

// An option file whose root is the computer loads its folder list but keeps the panel hidden. It
// also restores the update-to-root setting as a checked menu item, and the status line shows its
// selected folder.
void DropTest::droppedOptionFileKeepsItsOwnRoot() {
    TempDir dir;
    const std::string listed = dir.MakeFolder("listed");
    TQuivetOption options;
    options.IsMyComputer = true;
    options.SelectedFolder = dir.Path();
    options.FolderListItems = listed + "\r\n";
    options.UpdateToRoot = true;
    WriteOptionFile(dir / "settings.fl", options);
    TfrmQuivet window;
    Drop(window, {dir / "settings.fl"});
    QVERIFY(!window.IsFolderListShown());
    QCOMPARE(Captions(*Panel(window)), std::vector<std::string>{listed});
    QVERIFY(Action(window, "mnuUpdateToRoot")->isChecked());
    QCOMPARE(window.StatusText(), Q(dir.Path()));
}

QTEST_MAIN(DropTest)
#include "drop_test.moc"
