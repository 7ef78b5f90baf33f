/*
 * Turns (folder text, group) pairs into dense numbers, using an open-addressing hash table over a
 * chunked array of entries whose texts live in a TextStore. Intern first checks the entry it
 * returned last, then probes the slots. Grow doubles the slot array before an insert could fill
 * more than half of it, and re-places every entry by its stored hash.
 */
#include "run/folder_table.h"

#include <functional>

namespace quivet {

std::uint32_t FolderTable::HashOf(std::string_view folder, std::int32_t group) {
    const std::size_t hash =
        std::hash<std::string_view>{}(folder) ^ (static_cast<std::size_t>(group) * 0x9E3779B97F4A7C15u);
    // Folding the high half into the low half keeps the upper bits' influence in the 32-bit hash
    // stored per entry.
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::int64_t FolderTable::Find(std::string_view folder, std::int32_t group, std::uint32_t hash) const {
    if (_slots.empty()) {
        return -1;
    }
    const std::size_t mask = _slots.size() - 1;
    // Probing stops at the first free slot. One always exists because Grow keeps at least half of
    // the slots empty.
    for (std::size_t slot = hash & mask; _slots[slot] != 0; slot = (slot + 1) & mask) {
        const std::uint32_t id = _slots[slot] - 1;
        // The stored hash is compared first, which settles most mismatches without comparing
        // texts.
        if (_folders[id].hash == hash && _folders[id].group == group && Text(id) == folder) {
            return id;
        }
    }
    return -1;
}

void FolderTable::PutSlot(std::uint32_t id) {
    const std::size_t mask = _slots.size() - 1;
    std::size_t slot = _folders[id].hash & mask;
    while (_slots[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    _slots[slot] = id + 1;
}

void FolderTable::Grow() {
    // At most half of the slots are taken, so that probing stays short.
    if (2 * (_folders.size() + 1) <= _slots.size()) {
        return;
    }
    _slots.assign(_slots.empty() ? 64 : 2 * _slots.size(), 0);
    for (std::uint32_t id = 0; id < _folders.size(); ++id) {
        PutSlot(id);
    }
}

std::uint32_t FolderTable::Intern(std::string_view folder, std::int32_t group) {
    if (_last >= 0 && Group(static_cast<std::uint32_t>(_last)) == group &&
        Text(static_cast<std::uint32_t>(_last)) == folder) {
        return static_cast<std::uint32_t>(_last);
    }
    const std::uint32_t hash = HashOf(folder, group);
    _last = Find(folder, group, hash);
    if (_last < 0) {
        Grow();
        _last = static_cast<std::int64_t>(_folders.size());
        _folders.push_back({_texts.Keep(folder), group, hash});
        PutSlot(static_cast<std::uint32_t>(_last));
    }
    return static_cast<std::uint32_t>(_last);
}

void FolderTable::Clear() {
    _texts.Clear();
    _folders.clear();
    _slots = {};
    // Resetting _last keeps Intern's fast path from reading an entry that no longer exists.
    _last = -1;
}

} // namespace quivet
