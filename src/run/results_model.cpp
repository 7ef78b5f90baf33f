#include "run/results_model.h"

#include "run/list_compare.h"
#include "widgets/image_list.h"
#include "widgets/qt_text.h"

#include <algorithm>
#include <numeric>

namespace quivet {

QString DateCellText(TDateTime t) {
    return QString::fromLatin1(FormatDateTimeText(t));
}

TResultsModel::TResultsModel(const ImageList& images, QObject* parent) : QAbstractTableModel(parent), _images(images) {}

int TResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int TResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count()) {
        return {};
    }
    const ResultRecord& row = Row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? QStr(row.path)
                                   : DateCellText(row.dates[static_cast<std::size_t>(index.column() - 1)]);
    case Qt::DecorationRole:
        return index.column() == 0 && row.image >= 0 ? QVariant(_images.At(row.image)) : QVariant();
    case FolderIndexRole:
        return row.folderIndex >= 0 ? QVariant(row.folderIndex) : QVariant();
    case Qt::ToolTipRole:
        return index.column() == 0 && row.failure >= 0
                   ? QVariant(QStr(_failureTexts[static_cast<std::size_t>(row.failure)]))
                   : QVariant();
    default:
        return {};
    }
}

QVariant TResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Result files keep these captions in Japanese whatever the language; the screen shows them translated.
    [[maybe_unused]] static const char* const kShownCaptions[] = {
        QT_TR_NOOP("フォルダ名"), QT_TR_NOOP("フォルダ名／ファイル名"),
        QT_TR_NOOP("更新日時"),   QT_TR_NOOP("元更新日時"),
        QT_TR_NOOP("作成日時"),   QT_TR_NOOP("元作成日時")};
    return tr(ResultColumnCaptions(_hasFileRows)[static_cast<std::size_t>(section)].c_str());
}

void TResultsModel::Clear() {
    beginResetModel();
    _sortColumn = -1;
    _rows.clear();
    _rows.shrink_to_fit();
    _failureTexts.clear();
    endResetModel();
}

std::int32_t TResultsModel::AddFailureText(std::string text) {
    _failureTexts.push_back(std::move(text));
    return static_cast<std::int32_t>(_failureTexts.size() - 1);
}

int TResultsModel::NotStampedCount() const {
    return static_cast<int>(std::count_if(_rows.begin(), _rows.end(),
                                          [](const ResultRecord& r) { return r.mark == ResultMark::NotStamped; }));
}

void TResultsModel::Append(std::vector<ResultRecord>&& rows) {
    if (rows.empty()) {
        return;
    }
    const int first = Count();
    if (first > 0) {
        _sortColumn = -1; // the new rows come after the sorted ones, in the order given
    }
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    _rows.insert(_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void TResultsModel::SetHasFileRows(bool on) {
    if (_hasFileRows != on) {
        _hasFileRows = on;
        emit headerDataChanged(Qt::Horizontal, 0, 0);
    }
}

std::vector<std::string> TResultsModel::SortKeys(int column) const {
    std::vector<std::string> keys;
    keys.reserve(_rows.size());
    for (const ResultRecord& row : _rows) {
        keys.push_back(FormatDateTimeText(row.dates[static_cast<std::size_t>(column - 1)]));
    }
    return keys;
}

void TResultsModel::SortByColumn(int column, bool descending) {
    if (column < 0 || column >= kColumnCount) {
        return;
    }
    _sortColumn = column;
    _sortDescending = descending;
    if (_rows.size() < 2) {
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint); // nothing moves; the arrow shows anyway
        return;
    }
    std::vector<std::size_t> order(_rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const int sign = descending ? -1 : 1;
    if (column == 0) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return sign * CompareListText(std::string_view(_rows[a].path), std::string_view(_rows[b].path)) < 0;
        });
    } else {
        // The shown texts, made once: "yyyy/MM/dd HH:mm:ss" sorts chronologically and an empty cell first.
        const std::vector<std::string> keys = SortKeys(column);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return sign * CompareListText(std::string_view(keys[a]), std::string_view(keys[b])) < 0;
        });
    }
    Reorder(order);
}

void TResultsModel::Reorder(const std::vector<std::size_t>& order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    std::vector<ResultRecord> sorted;
    sorted.reserve(_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newRowOf[order[i]] = static_cast<int>(i);
        sorted.push_back(std::move(_rows[order[i]]));
    }
    _rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        after.push_back(this->index(newRowOf[static_cast<std::size_t>(index.row())], index.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ResultRow TResultsModel::ExportRow(int row) const {
    const ResultRecord& record = Row(row);
    ResultRow exported;
    exported.path = record.path;
    for (std::size_t k = 0; k < record.dates.size(); ++k) {
        exported.dates[k] = FormatDateTimeText(record.dates[k]);
    }
    exported.mark = record.mark;
    return exported;
}

std::array<std::string, 5> TResultsModel::ShownCaptions() const {
    std::array<std::string, 5> captions;
    for (int column = 0; column < kColumnCount; ++column) {
        captions[static_cast<std::size_t>(column)] = headerData(column, Qt::Horizontal).toString().toStdString();
    }
    return captions;
}

std::string TResultsModel::ExportHeader(ExportFormat format) const {
    return FormatResultHeader(ShownCaptions(), format, tr("結果").toStdString());
}

std::string TResultsModel::ExportText(ExportFormat format) const {
    // Row by row: a million rows never exist twice over as export records.
    std::string text = ExportHeader(format);
    for (int row = 0; row < Count(); ++row) {
        text += FormatResultRow(ExportRow(row), format);
    }
    return text;
}

} // namespace quivet
