#include "treeview/tree_placement.h"

#include "vocabulary/path_arithmetic.h"

#include <QString>

#include <bit>
#include <functional>

namespace quivet {

std::string_view TreePlacement::Key(std::string_view caption, std::int32_t group) {
    QByteArray folded;
    std::string_view key = caption;
    if (_caseBlind) {
        folded = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())).toCaseFolded().toUtf8();
        key = std::string_view(folded.constData(), static_cast<std::size_t>(folded.size()));
    }
    // A path seen before keeps the copy it has.
    const std::int32_t known = Find(key, group);
    return known >= 0 ? _entries[static_cast<std::size_t>(known)].key : _keys.KeepView(key);
}

std::uint32_t TreePlacement::HashOf(std::string_view key, std::int32_t group) {
    const std::size_t hash =
        std::hash<std::string_view>{}(key) ^ (static_cast<std::size_t>(group) * 0x9E3779B97F4A7C15u);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

void TreePlacement::PutSlot(std::uint32_t entry, std::uint32_t hash) {
    const std::size_t mask = _slots.size() - 1;
    std::size_t slot = hash & mask;
    while (_slots[slot].entry != 0) {
        slot = (slot + 1) & mask;
    }
    _slots[slot] = {entry + 1, hash};
}

void TreePlacement::Reserve(std::size_t nodes) {
    // Rows bring their folders along, which are usually rows too: room for a few more entries than rows.
    _entries.reserve(nodes + nodes / 4 + 16);
    _nextInFolder.reserve(nodes + 1);
    // At most two thirds of the slots are taken, so that probing stays short.
    const std::size_t wanted = std::bit_ceil(_entries.capacity() * 3 / 2 + 1);
    if (wanted > _slots.size()) {
        std::vector<Slot> old(wanted);
        old.swap(_slots);
        for (const Slot& slot : old) {
            if (slot.entry != 0) {
                PutSlot(slot.entry - 1, slot.hash);
            }
        }
    }
}

void TreePlacement::Grow() {
    if (3 * (_entries.size() + 1) > 2 * _slots.size()) {
        Reserve(std::max<std::size_t>(2 * _entries.size(), 64));
    }
}

std::int32_t TreePlacement::Find(std::string_view key, std::int32_t group, std::uint32_t hash) const {
    if (_slots.empty()) {
        return -1;
    }
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t slot = hash & mask; _slots[slot].entry != 0; slot = (slot + 1) & mask) {
        if (_slots[slot].hash == hash) {
            const Entry& entry = _entries[_slots[slot].entry - 1];
            if (entry.group == group && entry.key == key) {
                return static_cast<std::int32_t>(_slots[slot].entry - 1);
            }
        }
    }
    return -1;
}

void TreePlacement::Prefetch(std::string_view caption, std::int32_t group) const {
#if defined(__GNUC__) || defined(__clang__)
    // Where case is ignored the key is a folded copy, made only when the row is placed.
    if (!_caseBlind && !_slots.empty()) {
        __builtin_prefetch(&_slots[HashOf(caption, group) & (_slots.size() - 1)]);
    }
#else
    (void)caption;
    (void)group;
#endif
}

std::int32_t TreePlacement::FindFolder(std::string_view key, std::int32_t group) {
    // Rows of one folder mostly come one after another: the folder found last is asked again first.
    const Entry* last = _lastFolder >= 0 ? &_entries[static_cast<std::size_t>(_lastFolder)] : nullptr;
    if (last == nullptr || last->group != group || last->key != key) {
        const std::int32_t found = Find(key, group);
        if (found < 0) {
            return -1;
        }
        _lastFolder = found;
    }
    return _lastFolder;
}

std::int32_t TreePlacement::Register(std::string_view key, std::int32_t group) {
    const std::uint32_t hash = HashOf(key, group);
    const std::int32_t found = Find(key, group, hash);
    return found >= 0 ? found : Insert(key, group, hash, -1);
}

std::int32_t TreePlacement::Insert(std::string_view key, std::int32_t group, std::uint32_t hash, std::int32_t folder) {
    Grow();
    const auto made = static_cast<std::int32_t>(_entries.size());
    _entries.push_back({.key = key, .group = group});
    PutSlot(static_cast<std::uint32_t>(made), hash);

    const std::string_view parent = ParentPart(key);
    if (!parent.empty() && parent != key) {
        if (folder < 0) {
            folder = Register(parent, group);
        }
        Names*& names = _entries[static_cast<std::size_t>(folder)].names;
        if (names == nullptr) {
            names = std::pmr::polymorphic_allocator<>(&_namePool).new_object<Names>();
        }
        names->insert(NamePart(key));
    }
    return made;
}

void TreePlacement::AddChild(std::int32_t folder, std::int32_t node) {
    if (static_cast<std::size_t>(node) >= _nextInFolder.size()) {
        _nextInFolder.resize(static_cast<std::size_t>(node) + 1, -1);
    }
    Entry& entry = _entries[static_cast<std::size_t>(folder)];
    if (entry.lastChild < 0) {
        entry.firstChild = node;
    } else {
        _nextInFolder[static_cast<std::size_t>(entry.lastChild)] = node;
    }
    entry.lastChild = node;
}

bool TreePlacement::AnyNameStartsWith(std::int32_t folder, std::string_view name) const {
    const Names* names = _entries[static_cast<std::size_t>(folder)].names;
    if (names == nullptr) {
        return false;
    }
    const auto next = names->lower_bound(name);
    return next != names->end() && next->substr(0, name.size()) == name;
}

TreePlacement::Decision TreePlacement::Place(std::int32_t node, std::string_view caption, std::int32_t group) {
    const std::string_view key = Key(caption, group);
    const std::string_view parentKey = ParentPart(key);
    const bool hasParent = parentKey != key;
    Decision decision;

    // Is there an earlier row whose path begins with this one (letter for letter, so "/a/bc" counts for "/a/b")?
    // Such a row shares this path, lies beneath it, or has a name under the same folder that extends this name.
    const std::uint32_t keyHash = HashOf(key, group);
    const std::int32_t own = Find(key, group, keyHash);
    const std::int32_t folder = hasParent ? FindFolder(parentKey, group) : -1;
    const bool earlierBeginsWith = own >= 0 || (folder >= 0 && AnyNameStartsWith(folder, NamePart(key)));
    if (earlierBeginsWith) {
        if (own >= 0) {
            decision.adopt = _entries[static_cast<std::size_t>(own)].firstChild;
        }
    } else if (folder >= 0) {
        decision.parent = _entries[static_cast<std::size_t>(folder)].firstNode;
    }

    const bool hasParentEntry = !parentKey.empty() && hasParent;
    Entry& entry =
        _entries[static_cast<std::size_t>(own >= 0 ? own : Insert(key, group, keyHash, hasParentEntry ? folder : -1))];
    if (entry.firstNode < 0) {
        entry.firstNode = node;
    }
    if (hasParentEntry) {
        AddChild(folder >= 0 ? folder : FindFolder(parentKey, group), node); // a new key registered its parent
    }
    return decision;
}

void TreePlacement::Clear() {
    _entries = {};
    _slots = {};
    _nextInFolder = {};
    _keys.Clear();
    _namePool.release();
    _lastFolder = -1;
}

} // namespace quivet
