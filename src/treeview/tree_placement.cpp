#include "treeview/tree_placement.h"

#include "engine/path_arithmetic.h"
#include "treeview/caption_order.h"

#include <QString>

namespace quivet {
std::string TreePlacement::Key(std::string_view caption) const {
    if (!_caseBlind) {
        return std::string(caption);
    }
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())).toCaseFolded().toStdString();
}

bool TreePlacement::AnyNameStartsWith(const PathEntry& folder, std::string_view name) {
    if (!folder.names) {
        return false;
    }
    const auto next = folder.names->lower_bound(name);
    return next != folder.names->end() && next->substr(0, name.size()) == name;
}

TreePlacement::PathEntry& TreePlacement::Register(Entries& entries, const std::string& key) {
    auto [it, made] = entries.try_emplace(key);
    if (made) {
        const std::string parent = ParentOfPath(key);
        if (!parent.empty() && parent != key) {
            PathEntry& folder = Register(entries, parent);
            if (!folder.names) {
                folder.names = std::make_unique<std::set<std::string_view>>();
            }
            // The entry's key lives as long as the entry: node-based maps never move it.
            folder.names->insert(CaptionName(it->first));
        }
    }
    return it->second;
}

TreePlacement::Decision TreePlacement::Place(std::int32_t node, std::string_view caption, std::int32_t group) {
    Entries& entries = _groups[group];
    const std::string key = Key(caption);
    const std::string parentKey = ParentOfPath(key);
    Decision decision;

    // Is there an earlier row whose path begins with this one (letter for letter, so "/a/bc" counts for "/a/b")?
    // Such a row shares this path, lies beneath it, or has a name under the same folder that extends this name.
    const auto own = entries.find(key);
    bool earlierBeginsWith = own != entries.end();
    if (!earlierBeginsWith && parentKey != key) {
        const auto folder = entries.find(parentKey);
        earlierBeginsWith = folder != entries.end() && AnyNameStartsWith(folder->second, CaptionName(key));
    }
    if (earlierBeginsWith) {
        if (own != entries.end() && !own->second.children.empty()) {
            decision.adopt = &own->second.children;
        }
    } else if (const auto folder = entries.find(parentKey); folder != entries.end() && parentKey != key) {
        decision.parent = folder->second.firstNode;
    }

    PathEntry& entry = Register(entries, key);
    if (entry.firstNode < 0) {
        entry.firstNode = node;
    }
    if (!parentKey.empty() && parentKey != key) {
        Register(entries, parentKey).children.push_back(node);
    }
    return decision;
}

} // namespace quivet
