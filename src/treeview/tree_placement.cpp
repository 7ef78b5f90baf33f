#include "treeview/tree_placement.h"

#include "run/results_model.h"
#include "vocabulary/path_arithmetic.h"

#include <QString>

namespace quivet {

TreePlacement::TreePlacement(const TResultsModel& rows, bool caseBlind)
    : _rows(rows), _caseBlind(caseBlind), _index([this](std::uint32_t id) { return NameOf(id); }) {}

std::string TreePlacement::Folded(std::string_view text) const {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded().toStdString();
}

std::string_view TreePlacement::RowName(std::int32_t row) const {
    return _caseBlind ? _texts.At(_foldedNames[static_cast<std::size_t>(row)]) : _rows.NameText(row);
}

std::string_view TreePlacement::NameOf(std::uint32_t id) const {
    return (id & kFolderBit) != 0 ? _folders[id & ~kFolderBit].name : RowName(static_cast<std::int32_t>(id));
}

std::uint32_t TreePlacement::NewFolder(std::string_view name, std::int32_t firstRow) {
    _folders.push_back({.name = _texts.KeepView(name), .firstRow = firstRow});
    return static_cast<std::uint32_t>(_folders.size() - 1);
}

std::uint32_t TreePlacement::Child(std::uint32_t parent, std::string_view name) {
    // A folder's entry in the index comes before the rows of the same path, the first of which is the row the
    // folder's rows hang under.
    const FolderNameIndex::Cursor at = _index.LowerBound(parent, name);
    std::int32_t firstRow = -1;
    if (!_index.AtEnd(at) && _index.At(at).folder == parent && NameOf(_index.At(at).id) == name) {
        const std::uint32_t id = _index.At(at).id;
        if ((id & kFolderBit) != 0) {
            return id & ~kFolderBit;
        }
        firstRow = static_cast<std::int32_t>(id);
    }
    const std::uint32_t made = NewFolder(name, firstRow);
    _index.Insert(at, {parent, made | kFolderBit});
    return made;
}

std::uint32_t TreePlacement::Register(std::string_view key, std::int32_t group) {
    // The path's folders from the bottom up to one with no parent, then found or made from the top down.
    std::vector<std::string_view> chain{key};
    for (std::string_view parent = ParentPart(key); parent != chain.back(); parent = ParentPart(chain.back())) {
        chain.push_back(parent);
    }
    const auto [top, made] = _tops.try_emplace({group, std::string(chain.back())}, 0);
    if (made) {
        top->second = NewFolder(chain.back(), -1); // a row with this path would have made it
    }
    std::uint32_t folder = top->second;
    for (auto below = chain.rbegin() + 1; below != chain.rend(); ++below) {
        folder = Child(folder, NamePart(*below));
    }
    return folder;
}

std::uint32_t TreePlacement::FolderOfRow(std::int32_t row) {
    const std::uint32_t listFolder = _rows.FolderIdOf(row);
    if (listFolder >= _folderOfListFolder.size()) {
        _folderOfListFolder.resize(listFolder + 1, -1);
    }
    std::int32_t& folder = _folderOfListFolder[listFolder];
    if (folder < 0) {
        // The list keeps a folder with its last separator; the tree names it as a path does, so that "C:\A/" and
        // "C:\A\" are one folder.
        std::string probe(_rows.FolderText(row));
        probe += 'x';
        const std::string_view key = ParentPart(probe);
        const std::int32_t group = _rows.FolderIndexOf(row);
        folder = static_cast<std::int32_t>(_caseBlind ? Register(Folded(key), group) : Register(key, group));
    }
    return static_cast<std::uint32_t>(folder);
}

void TreePlacement::AddChild(std::uint32_t folder, std::int32_t row) {
    Folder& entry = _folders[folder];
    if (entry.lastChild < 0) {
        entry.firstChild = row;
    } else {
        _nextInFolder[static_cast<std::size_t>(entry.lastChild)] = row;
    }
    entry.lastChild = row;
}

TreePlacement::Decision TreePlacement::Place(std::int32_t row) {
    const auto slot = static_cast<std::size_t>(row);
    if (slot >= _nextInFolder.size()) {
        _nextInFolder.resize(slot + 1, -1);
    }
    if (_caseBlind) {
        if (slot >= _foldedNames.size()) {
            _foldedNames.resize(slot + 1);
        }
        _foldedNames[slot] = _texts.Keep(Folded(_rows.NameText(row)));
    }
    const std::uint32_t folder = FolderOfRow(row);
    const std::string_view name = RowName(row);

    // Is there an earlier row whose path begins with this one (letter for letter, so "/a/bc" counts for "/a/b")?
    // Its part just below this row's folder then begins with this row's name: it is such a row itself, or a
    // folder made for the rows beneath it. A row with no name is its folder's own path (a root).
    const FolderNameIndex::Cursor at = _index.LowerBound(folder, name);
    const bool any = !_index.AtEnd(at) && _index.At(at).folder == folder;
    const std::string_view first = any ? NameOf(_index.At(at).id) : std::string_view();
    const bool earlierBeginsWith = any && first.starts_with(name);
    std::int64_t own = name.empty() ? static_cast<std::int64_t>(folder) : -1; // the folder whose path is the row's
    if (earlierBeginsWith && (_index.At(at).id & kFolderBit) != 0 && first == name) {
        own = _index.At(at).id & ~kFolderBit;
    }

    Decision decision;
    if (earlierBeginsWith) {
        if (own >= 0) {
            decision.adopt = _folders[static_cast<std::size_t>(own)].firstChild;
        }
    } else if (!name.empty()) {
        decision.parent = _folders[folder].firstRow;
    }
    if (own >= 0 && _folders[static_cast<std::size_t>(own)].firstRow < 0) {
        _folders[static_cast<std::size_t>(own)].firstRow = row;
    }
    _index.Insert(_index.UpperBound(folder, name), {folder, static_cast<std::uint32_t>(row)}); // after its twins
    if (!name.empty()) {
        AddChild(folder, row);
    }
    return decision;
}

void TreePlacement::Clear() {
    _folders = {};
    _folderOfListFolder = {};
    _tops.clear();
    _index.Clear();
    _nextInFolder = {};
    _texts.Clear();
    _foldedNames = {};
}

} // namespace quivet
