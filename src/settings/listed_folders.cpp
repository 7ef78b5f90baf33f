/*
 * Parses list text into items and sorts each checked caption by its path kind: it goes either to
 * the folders a run takes or to the skipped entries, together with a reason.
 */
#include "settings/listed_folders.h"

#include "settings/list_text.h"

namespace quivet {

ListedFolders CheckedListedFolders(std::string_view listText, const PathInfo& paths) {
    ListedFolders listed;
    for (ListItem& item : TextToListItems(listText)) {
        if (!item.checked) {
            continue;
        }
        const PathKind kind = paths.Kind(item.caption);
        if (kind == PathKind::Folder) {
            listed.folders.push_back(std::move(item.caption));
        } else {
            // Every kind other than Folder and Missing is reported as "not a folder".
            listed.skipped.push_back(
                {std::move(item.caption), kind == PathKind::Missing ? "folder not found" : "not a folder"});
        }
    }
    return listed;
}

} // namespace quivet
