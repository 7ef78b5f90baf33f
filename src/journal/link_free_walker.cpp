/*
 * Opens an item by absolute path one folder at a time through folder handles, so a symbolic link
 * at any step makes the open fail instead of being followed. DescendTo keeps the top folder and
 * the chain of folders from the last walk, and each walk reuses the longest leading run they
 * share, so consecutive items of one folder cost one open each.
 */
#include "journal/link_free_walker.h"

#include "vocabulary/path_arithmetic.h"

#include <algorithm>

namespace quivet {
namespace {

// How the platforms' folder handles refuse to open a symbolic link.
constexpr std::string_view kLinkRefusal = "is a symbolic link (not followed)";

// The root a path starts from and the names below it, outermost first.
std::pair<std::string, std::vector<std::string>> SplitPath(const std::string& path) {
    std::vector<std::string> names;
    std::string top = WithoutTrailingSeparator(path);
    for (std::string name = NameOfPath(top); !name.empty(); name = NameOfPath(top)) {
        const std::string parent = ParentOfPath(top);
        // An empty parent, or a parent equal to the path itself, means the root is reached: what
        // is left in top is the root, and no name is taken from it.
        if (parent.empty() || parent == top) {
            break;
        }
        names.push_back(name);
        top = WithoutTrailingSeparator(parent);
    }
    std::reverse(names.begin(), names.end());
    return {top, names};
}

bool IsLink(FolderHandle& folder, const std::string& name) {
    std::string why;
    // Only a refused open whose reason is exactly the link message counts; any other failure, such
    // as a missing name, gives false.
    return !folder.OpenItem(name, OpenAccess::Read, &why) && why == kLinkRefusal;
}

} // namespace

FolderHandle* LinkFreeWalker::DescendTo(const std::string& top, const std::vector<std::string>& folders,
                                        Reached& reached) {
    if (top != _top || !_topFolder) {
        _chain.clear();
        _top = top;
        _topFolder = _fs.OpenFolder(top, &reached.failure);
        if (!_topFolder) {
            return nullptr;
        }
    }
    std::size_t kept = 0;
    // Keeps the shared leading folders: after a walk to a/b/c, a walk to a/b/d keeps a and b and
    // opens only d.
    while (kept < _chain.size() && kept < folders.size() && _chain[kept].first == folders[kept]) {
        ++kept;
    }
    _chain.resize(kept);
    for (std::size_t i = kept; i < folders.size(); ++i) {
        FolderHandle& parent = _chain.empty() ? *_topFolder : *_chain.back().second;
        auto sub = parent.OpenFolder(folders[i], &reached.failure);
        if (!sub) {
            reached.throughLink = IsLink(parent, folders[i]);
            return nullptr;
        }
        _chain.emplace_back(folders[i], std::move(sub));
    }
    return _chain.empty() ? _topFolder.get() : _chain.back().second.get();
}

LinkFreeWalker::Reached LinkFreeWalker::Open(const std::string& path) {
    Reached reached;
    auto [top, names] = SplitPath(path);
    if (names.empty()) {
        if (DescendTo(top, {}, reached)) {
            reached.item = _topFolder->OpenSelf(&reached.failure);
        }
        return reached;
    }
    const std::string name = names.back();
    names.pop_back();
    FolderHandle* folder = DescendTo(top, names, reached);
    if (!folder) {
        return reached;
    }
    // Write access is tried first and read-only after it; when both fail, failure holds the second
    // attempt's reason.
    reached.item = folder->OpenItem(name, OpenAccess::ReadWrite, &reached.failure);
    if (!reached.item) {
        reached.item = folder->OpenItem(name, OpenAccess::Read, &reached.failure);
    }
    reached.throughLink = !reached.item && reached.failure == kLinkRefusal;
    return reached;
}

} // namespace quivet
