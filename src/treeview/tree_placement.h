// Where a row of the results list hangs in the folder tree: under the earliest row of its parent folder, or as
// the new parent of the earlier rows inside it. Only folders get an entry of their own; a row is one pair in the
// index of names, so that placing it is O(log n) and a million rows cost little more than the list itself.
#pragma once

#include "run/text_store.h"
#include "treeview/folder_name_index.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quivet {

class TResultsModel;

class TreePlacement {
public:
    // `caseBlind`: paths that differ only in letter case name one folder (Windows); exact on POSIX.
    TreePlacement(const TResultsModel& rows, bool caseBlind);
    // The index asks this object for names.
    TreePlacement(const TreePlacement&) = delete;
    TreePlacement& operator=(const TreePlacement&) = delete;

    struct Decision {
        // The row to hang under; -1 for the top level.
        std::int32_t parent = -1;
        // The first of the earlier rows whose folder is the new row's path: they move under the new row, which
        // then stays at the top level itself. NextInFolder gives the others in list order. -1 when none.
        std::int32_t adopt = -1;
    };

    // Registers `row` (rows arrive in list order) and says where it goes. Rows of different top folders never
    // meet; a run over one folder puts every row in top folder -1.
    Decision Place(std::int32_t row);
    // The next row, in list order, whose folder is that of `row`; -1 after the last.
    std::int32_t NextInFolder(std::int32_t row) const { return _nextInFolder[static_cast<std::size_t>(row)]; }
    void Clear();

private:
    struct Folder {
        std::string_view name;        // the last part of the folder's path; the whole path at the top
        std::int32_t firstRow = -1;   // the earliest row whose path is the folder's
        std::int32_t firstChild = -1; // the rows directly inside, in list order, linked through _nextInFolder
        std::int32_t lastChild = -1;
    };
    // Index items with this bit name a folder, the others a row.
    static constexpr std::uint32_t kFolderBit = 0x80000000u;

    // The folder a row is in, made with the folders above it when missing.
    std::uint32_t FolderOfRow(std::int32_t row);
    // The folder of the path `key` (case-folded where case is ignored) of the top folder `group`.
    std::uint32_t Register(std::string_view key, std::int32_t group);
    // The folder `name` directly in `parent`, made when missing.
    std::uint32_t Child(std::uint32_t parent, std::string_view name);
    std::uint32_t NewFolder(std::string_view name, std::int32_t firstRow);
    void AddChild(std::uint32_t folder, std::int32_t row);
    // A row's name as the index compares it: case-folded where case is ignored.
    std::string_view RowName(std::int32_t row) const;
    std::string_view NameOf(std::uint32_t id) const;
    std::string Folded(std::string_view text) const;

    const TResultsModel& _rows;
    bool _caseBlind;
    std::vector<Folder> _folders;
    std::vector<std::int32_t> _folderOfListFolder;                       // by the list's folder number; -1 until asked
    std::map<std::pair<std::int32_t, std::string>, std::uint32_t> _tops; // folders with no parent, by group
    FolderNameIndex _index;
    std::vector<std::int32_t> _nextInFolder;
    TextStore _texts;                            // folder names, and rows' folded names where case is ignored
    std::vector<TextStore::Offset> _foldedNames; // by row, where case is ignored
};

} // namespace quivet
