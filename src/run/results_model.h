// The rows of the results list ListView1 as a table model: the path, four dates, an icon and a hidden index.
// Rows are kept compact (a folder number and the name, the dates, the icon and mark) and their texts are made
// when asked for, so that a million rows take little more than their names.
#pragma once

#include "export/result_export.h"
#include "run/chunked_array.h"
#include "run/folder_table.h"
#include "run/text_store.h"
#include "vocabulary/date_time.h"

#include <QAbstractTableModel>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quivet {

class ImageList;

// A row as it is added, and as Row gives it back.
struct ResultRecord {
    std::string path;
    // Last-write, previous last-write, creation, previous creation; 0 shows as an empty cell.
    std::array<TDateTime, 4> dates{};
    // The hidden cell of a folder-list run: the position of the row's top folder; -1 when the run had one folder.
    std::int32_t folderIndex = -1;
    std::int32_t image = -1;
    ResultMark mark = ResultMark::Stamped;
    // Why the item was not stamped: an index into the model's failure texts, -1 for none.
    std::int32_t failure = -1;
};

class TResultsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kColumnCount = 5;
    // The hidden folder-list index cell: an int, or an invalid variant when the row has none.
    static constexpr int FolderIndexRole = Qt::UserRole + 1;

    explicit TResultsModel(const ImageList& images, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void Clear();
    // Keeps the reason of a row that was not stamped; the row refers to it by the index returned.
    std::int32_t AddFailureText(std::string text);
    // Rows marked as not stamped.
    int NotStampedCount() const;
    void Append(std::vector<ResultRecord>&& rows);
    // The whole row, its path made anew: for a few rows at a time.
    ResultRecord Row(int row) const;
    int Count() const { return static_cast<int>(_rows.size()); }

    // The parts of a row, without copying them. A path is its folder text (up to and with its last separator)
    // followed by its name; both texts stay where they are until Clear.
    std::string_view FolderText(int row) const { return _folders.Text(At(row).folder); }
    std::string_view NameText(int row) const { return _names.At(At(row).name); }
    std::string PathText(int row) const;
    std::int32_t FolderIndexOf(int row) const { return _folders.Group(At(row).folder); }
    // The number of the row's folder text: rows with one folder text of one top folder share it, until Clear.
    std::uint32_t FolderIdOf(int row) const { return At(row).folder; }
    std::int32_t ImageOf(int row) const { return At(row).image; }
    ResultMark MarkOf(int row) const { return static_cast<ResultMark>(At(row).mark); }

    // Column 0 carries "／ファイル名" while the list holds a file row.
    bool HasFileRows() const { return _hasFileRows; }
    void SetHasFileRows(bool on);

    // Stable sort of all rows by the shown text of a column (see CompareListText).
    void SortByColumn(int column, bool descending);
    // The column the rows are in the order of, or -1: rows are in the order a run (or an undo) gave them. A
    // new list or rows added after a sort end the sorted order.
    int SortColumn() const { return _sortColumn; }
    bool SortDescending() const { return _sortDescending; }

    // The column captions as the list shows them, in the interface language: the header of what the window
    // exports and copies (quivet-cli keeps the Japanese captions of ResultColumnCaptions for scripts).
    std::array<std::string, 5> ShownCaptions() const;
    // The header line of an export or copy: the result mark's caption, then ShownCaptions.
    std::string ExportHeader(ExportFormat format) const;

    // One row in the form of the text export.
    ResultRow ExportRow(int row) const;
    // Header and rows in their current order, as the clipboard and result files carry them (no byte-order mark).
    std::string ExportText(ExportFormat format) const;

private:
    struct StoredRow {
        std::array<TDateTime, 4> dates{}; // exact: what a row shows and sorts by is made from them
        std::uint32_t folder = 0;         // in _folders, which also keeps the row's top folder
        std::int32_t image = -1;
        std::uint64_t name : 56 = 0; // in _names
        std::uint64_t mark : 8 = 0;
    };
    using Order = std::vector<std::uint32_t>;

    const StoredRow& At(int row) const { return _rows[static_cast<std::size_t>(row)]; }
    void Add(const ResultRecord& record);
    std::int32_t FailureOf(int row) const;
    // Rows ordered by the shown text of their path, or of a date cell.
    void SortByPath(Order& order, int sign) const;
    void SortByDate(Order& order, int column, int sign) const;
    // Row i takes the row that was at order[i]; the rows move in place.
    void Reorder(const Order& order);

    const ImageList& _images;
    int _sortColumn = -1;
    bool _sortDescending = false;
    ChunkedArray<StoredRow> _rows;
    FolderTable _folders;
    TextStore _names;
    std::vector<std::string> _failureTexts; // few rows fail, so their reasons are kept apart from the rows
    std::vector<std::pair<std::uint32_t, std::int32_t>> _failures; // row and reason, by row
    bool _hasFileRows = false;
};

// The text a date cell shows: "yyyy/MM/dd HH:mm:ss", empty for 0.
QString DateCellText(TDateTime t);

} // namespace quivet
