/*
 * Turns a command-line path argument into a PathArgumentAction, doing all file system queries
 * through PathInfo. ClassifyPathArgument expands %NAME% references, makes the path absolute,
 * replaces it with its link target from one LinkTarget call, and classifies it. For a found path,
 * it walks from its folder towards the root, collecting system and hidden flags.
 * DecidePathArgument applies the checks in a fixed order: network prefix, hidden flag, root,
 * system folder, classification, and then a fallback through DecideMissing for paths that were not
 * found.
 */
#include "launch/path_argument.h"

#include "settings/text_rules.h"

#include <optional>

namespace quivet {
namespace {

std::string FollowLink(const PathInfo& paths, const std::string& path) {
    // When LinkTarget yields nothing, the path is kept unchanged.
    return paths.LinkTarget(path).value_or(path);
}

PathClass ClassOf(PathKind kind, const std::string& path) {
    switch (kind) {
    case PathKind::Folder:
        return PathClass::Folder;
    case PathKind::File:
        return EndsWithIgnoringCase(path, ".fl") ? PathClass::ListFile : PathClass::OtherFile;
    // Any kind other than a folder or a file, including a path that was not found, is Missing.
    default:
        return PathClass::Missing;
    }
}

// The folder a path stands for when it names a folder or a file; nullopt otherwise.
std::optional<std::string> ContainingFolder(const PathInfo& paths, const std::string& path) {
    const std::string absolute = paths.AbsolutePath(path);
    switch (paths.Kind(absolute)) {
    case PathKind::Folder:
        return absolute;
    case PathKind::File:
        return paths.ParentPath(absolute);
    default:
        return std::nullopt;
    }
}

// The attribute test of the first steps: the folder itself, or the folder of a file.
bool FolderHas(const PathInfo& paths, const std::string& path, bool PathAttributes::*attribute) {
    const std::optional<std::string> folder = ContainingFolder(paths, path);
    if (!folder) {
        return false;
    }
    const std::optional<PathAttributes> attributes = paths.Attributes(*folder);
    // An unreadable attribute set counts as the attribute not being set here, unlike on the root
    // walk.
    return attributes && (*attributes).*attribute;
}

void WalkTowardsRoot(const PathInfo& paths, std::string folder, ClassifiedPath& classified) {
    // The root itself is never tested, and an empty folder means nothing is walked.
    while (!folder.empty() && !paths.IsRoot(folder)) {
        const std::optional<PathAttributes> attributes = paths.Attributes(folder);
        // The flags only ever turn on. A folder whose attributes cannot be read sets both.
        classified.systemOnWay = classified.systemOnWay || !attributes || attributes->system;
        classified.hiddenOnWay = classified.hiddenOnWay || !attributes || attributes->hidden;
        std::string parent = paths.ParentPath(folder);
        // A parent equal to its child stops the walk, which prevents an endless loop when
        // ParentPath cannot go higher.
        if (parent == folder) {
            break;
        }
        folder = std::move(parent);
    }
}

// A folder is selected; a file has its folder selected and, when it is a ".fl" file, is loaded.
void SelectFound(const PathInfo& paths, PathClass pathClass, const std::string& path, PathArgumentAction& action) {
    if (pathClass == PathClass::Folder) {
        action.selectFolder = path;
        return;
    }
    // A file that is not a list file still has its folder selected; only a ".fl" file also sets
    // listFile.
    action.selectFolder = paths.ParentPath(path);
    if (pathClass == PathClass::ListFile) {
        action.listFile = path;
    }
}

void DecideMissing(std::string_view argument, const PathInfo& paths, const EnvironmentLookup& environment,
                   PathArgumentAction& action) {
    const std::string absolute = paths.AbsolutePath(std::string(argument));
    const std::string expanded = ExpandEnvironmentText(argument, environment);
    // A system folder around either the literal or the expanded form means nothing is selected at
    // all.
    if (FolderHas(paths, absolute, &PathAttributes::system) || FolderHas(paths, expanded, &PathAttributes::system)) {
        return;
    }
    // The first candidate that exists wins, in this order: the literal path made absolute, the
    // expanded text as given, and the raw argument. The chosen path is made absolute before it is
    // selected.
    for (const std::string& candidate : {absolute, expanded, std::string(argument)}) {
        const std::string path = FollowLink(paths, candidate);
        const PathClass pathClass = ClassOf(paths.Kind(path), path);
        if (pathClass != PathClass::Missing) {
            SelectFound(paths, pathClass, paths.AbsolutePath(path), action);
            return;
        }
    }
}

} // namespace

ClassifiedPath ClassifyPathArgument(std::string_view argument, const PathInfo& paths,
                                    const EnvironmentLookup& environment) {
    ClassifiedPath classified;
    // The order matters: expansion comes before AbsolutePath, so "%HOME%/x" is resolved after its
    // variable is replaced, and the link is followed on the absolute form.
    classified.path = FollowLink(paths, paths.AbsolutePath(ExpandEnvironmentText(argument, environment)));
    classified.pathClass = ClassOf(paths.Kind(classified.path), classified.path);
    if (classified.pathClass != PathClass::Missing) {
        // A file's walk starts at its parent folder. A Missing path is not walked, and both flags
        // stay false.
        WalkTowardsRoot(paths,
                        classified.pathClass == PathClass::Folder ? classified.path : paths.ParentPath(classified.path),
                        classified);
    }
    return classified;
}

PathArgumentAction DecidePathArgument(std::string_view argument, const PathInfo& paths,
                                      const EnvironmentLookup& environment) {
    PathArgumentAction action;
    // A network path ("\\server\share") is never taken from the command line.
    if (argument.starts_with('\\')) {
        return action;
    }
    const std::string literal(argument);
    // The hidden flag comes from the unexpanded argument and is kept in every later return, even
    // when nothing gets selected.
    action.showHidden = FolderHas(paths, literal, &PathAttributes::hidden);
    const std::string expanded = ExpandEnvironmentText(argument, environment);
    // A root is selected as expanded, without the system checks and without being made absolute.
    if (paths.IsRoot(expanded)) {
        action.selectFolder = expanded;
        return action;
    }
    if (FolderHas(paths, literal, &PathAttributes::system)) {
        return action;
    }
    const ClassifiedPath classified = ClassifyPathArgument(argument, paths, environment);
    if (classified.pathClass == PathClass::Missing) {
        // A path that is not found after expansion still gets a second chance with the literal and
        // raw forms.
        DecideMissing(argument, paths, environment, action);
        return action;
    }
    if (classified.systemOnWay) {
        return action;
    }
    // The literal's hidden flag and any hidden folder on the way both switch the tree to show
    // hidden folders.
    action.showHidden = action.showHidden || classified.hiddenOnWay;
    SelectFound(paths, classified.pathClass, classified.path, action);
    return action;
}

} // namespace quivet
