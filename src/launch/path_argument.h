// The last command-line argument as a path: a folder to select, a list file to load, or nothing.
#pragma once

#include "launch/environment_text.h"
#include "platform/path_info.h"

#include <string>
#include <string_view>

namespace quivet {

enum class PathClass { Folder, ListFile, OtherFile, Missing };

struct ClassifiedPath {
    PathClass pathClass = PathClass::Missing;
    std::string path; // the argument expanded and made absolute (a symbolic link: its target)
    // From the folder (for a file: its folder) up to the root, the root left out.
    bool systemOnWay = false;
    bool hiddenOnWay = false;
};

// Expands environment references, makes the path absolute and classifies it; ".fl" in any letter case makes
// a file a list file. An attribute that cannot be read on the walk counts as both hidden and system.
ClassifiedPath ClassifyPathArgument(std::string_view argument, const PathInfo& paths = SystemPathInfo(),
                                    const EnvironmentLookup& environment = SystemEnvironment());

// What the window does with the path argument.
struct PathArgumentAction {
    bool showHidden = false;  // switch the folder tree to show hidden folders
    std::string selectFolder; // select this folder in the tree; empty: select nothing
    // Becomes the last list file named and is loaded with LoadListFile; empty: none. After loading, the
    // folder-list panel is shown when it holds at least one item.
    std::string listFile;

    bool operator==(const PathArgumentAction&) const = default;
};

PathArgumentAction DecidePathArgument(std::string_view argument, const PathInfo& paths = SystemPathInfo(),
                                      const EnvironmentLookup& environment = SystemEnvironment());

} // namespace quivet
