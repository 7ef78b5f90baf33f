// The rows of the results list ListView1 as a table model: the path, four dates, an icon and a hidden index.
#pragma once

#include "export/result_export.h"
#include "vocabulary/date_time.h"

#include <QAbstractTableModel>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quivet {

class ImageList;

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
    const ResultRecord& Row(int row) const { return _rows[static_cast<std::size_t>(row)]; }
    int Count() const { return static_cast<int>(_rows.size()); }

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
    std::vector<std::string> SortKeys(int column) const;
    void Reorder(const std::vector<std::size_t>& order);

    const ImageList& _images;
    int _sortColumn = -1;
    bool _sortDescending = false;
    std::vector<ResultRecord> _rows;
    std::vector<std::string> _failureTexts; // few rows fail, so their reasons are kept apart from the rows
    bool _hasFileRows = false;
};

// The text a date cell shows: "yyyy/MM/dd HH:mm:ss", empty for 0.
QString DateCellText(TDateTime t);

} // namespace quivet
