#include "settings/add_folder_to_list.h"

#include "settings/shell_link.h"
#include "settings/text_rules.h"

#include <string>
#include <utility>

namespace quivet {
namespace {

// A symbolic link stands for its target, as a shortcut does; a link whose target is gone stays as it is
// and then names nothing usable.
std::string FollowLink(const PathInfo& paths, std::string path) {
    if (std::optional<std::string> target = paths.LinkTarget(path)) {
        return *target;
    }
    return path;
}

// The folder that `path` stands for: itself, a file's folder, or "" when it names no folder.
std::string FolderOf(const PathInfo& paths, std::string path) {
    path = FollowLink(paths, std::move(path));
    switch (paths.Kind(path)) {
    case PathKind::Folder:
        return path;
    case PathKind::File: {
        std::string folder = FollowLink(paths, paths.ParentPath(path));
        return paths.Kind(folder) == PathKind::Folder ? folder : std::string();
    }
    default:
        return {};
    }
}

} // namespace

std::optional<std::size_t> AddFolderToList(std::vector<ListItem>& items, std::string_view text, const PathInfo& paths,
                                           FileSystem& files) {
    const bool unchecked = !text.empty() && text.front() == kUncheckedMarker;
    std::string path(TrimLeftBlanks(text));
    if (EndsWithIgnoringCase(path, ".lnk")) {
        path = ResolveShortcut(path, files).targetPath;
    }
    path = FolderOf(paths, std::move(path));
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (paths.SamePath(items[i].caption, path)) {
            items[i].caption = path;
            return i;
        }
    }
    if (path.empty()) {
        return std::nullopt;
    }
    items.push_back(ListItem{path, !unchecked});
    return items.size() - 1;
}

} // namespace quivet
