/*
 * A Qt table model of run results, stored compactly. Each row keeps its dates, image, mark, a
 * folder number from a FolderTable and a name offset into a TextStore. Failures sit apart, as
 * (row, text index) pairs sorted by row. Append adds records through Add and drops any sort once
 * earlier rows exist. SortByColumn sorts a permutation by path or date, and Reorder applies it in
 * place while remapping persistent indexes and failure rows. The export functions format one row
 * at a time.
 */
#include "run/results_model.h"

#include "run/list_compare.h"
#include "vocabulary/path_arithmetic.h"
#include "widgets/image_list.h"
#include "widgets/qt_text.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace quivet {
namespace {

// A date cell's text as a number in the same order: its digits, one more, and 0 for the empty cell. Only for the
// fixed shape "dddd/dd/dd dd:dd:dd"; any other text has no such number.
std::optional<std::uint64_t> DateTextKey(std::string_view text) {
    // The empty cell gets 0, below every real date.
    if (text.empty()) {
        return 0;
    }
    constexpr std::string_view kShape = "0000/00/00 00:00:00";
    if (text.size() != kShape.size()) {
        return std::nullopt;
    }
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // Separator positions must match the shape exactly; digit positions take any digit.
        if (kShape[i] != '0') {
            if (text[i] != kShape[i]) {
                return std::nullopt;
            }
        } else if (!digit) {
            return std::nullopt;
        } else {
            key = key * 10 + static_cast<std::uint64_t>(text[i] - '0');
        }
    }
    // The fourteen digits read as one number grow with the time. Adding one keeps every filled
    // cell above the empty cell's 0.
    return key + 1;
}

} // namespace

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
    // Rows at or past Count get an empty value instead of being read out of range.
    if (!index.isValid() || index.row() >= Count()) {
        return {};
    }
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        // Column k (k >= 1) shows dates[k - 1]; column 0 shows the folder text followed by the
        // name.
        return index.column() == 0 ? QStr(PathText(row))
                                   : DateCellText(At(row).dates[static_cast<std::size_t>(index.column() - 1)]);
    case Qt::DecorationRole:
        // A negative image index means the row has no icon.
        return index.column() == 0 && ImageOf(row) >= 0 ? QVariant(_images.At(ImageOf(row))) : QVariant();
    case FolderIndexRole:
        return FolderIndexOf(row) >= 0 ? QVariant(FolderIndexOf(row)) : QVariant();
    case Qt::ToolTipRole: {
        // Only the path column carries a tooltip, and only for rows with a recorded failure.
        const std::int32_t failure = index.column() == 0 ? FailureOf(row) : -1;
        return failure >= 0 ? QVariant(QStr(_failureTexts[static_cast<std::size_t>(failure)])) : QVariant();
    }
    default:
        return {};
    }
}

QVariant TResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Anything other than a horizontal display caption for a valid column goes to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Result files keep these captions in Japanese whatever the language; the screen shows them translated.
    [[maybe_unused]] static const char* const kShownCaptions[] = {
        QT_TR_NOOP("フォルダ名"), QT_TR_NOOP("フォルダ名／ファイル名"),
        QT_TR_NOOP("更新日時"),   QT_TR_NOOP("元更新日時"),
        QT_TR_NOOP("作成日時"),   QT_TR_NOOP("元作成日時")};
    // The caption is picked by whether file rows exist and translated through tr. A caption
    // missing from the QT_TR_NOOP list above is not marked for translation.
    return tr(ResultColumnCaptions(_hasFileRows)[static_cast<std::size_t>(section)].c_str());
}

void TResultsModel::Clear() {
    // The reset brackets make views drop their rows before the storage they read is freed.
    beginResetModel();
    _sortColumn = -1;
    _rows.clear();
    _folders.Clear();
    _names.Clear();
    _failureTexts = {};
    _failures = {};
    endResetModel();
}

std::int32_t TResultsModel::AddFailureText(std::string text) {
    _failureTexts.push_back(std::move(text));
    // The returned index is what a record's failure field refers to; the texts stay until Clear.
    return static_cast<std::int32_t>(_failureTexts.size() - 1);
}

int TResultsModel::NotStampedCount() const {
    int count = 0;
    // A full scan on each call; nothing caches the count.
    for (int row = 0; row < Count(); ++row) {
        count += MarkOf(row) == ResultMark::NotStamped ? 1 : 0;
    }
    return count;
}

std::int32_t TResultsModel::FailureOf(int row) const {
    // Binary search works because _failures is kept sorted by row. The probe (row, -1) sorts
    // before that row's real entry, since text indices are never negative.
    const auto found = std::lower_bound(_failures.begin(), _failures.end(),
                                        std::pair<std::uint32_t, std::int32_t>(static_cast<std::uint32_t>(row), -1));
    return found != _failures.end() && found->first == static_cast<std::uint32_t>(row) ? found->second : -1;
}

std::string TResultsModel::PathText(int row) const {
    std::string path(FolderText(row));
    path += NameText(row);
    return path;
}

ResultRecord TResultsModel::Row(int row) const {
    ResultRecord record;
    record.path = PathText(row);
    record.dates = At(row).dates;
    record.folderIndex = FolderIndexOf(row);
    record.image = ImageOf(row);
    record.mark = MarkOf(row);
    record.failure = FailureOf(row);
    return record;
}

void TResultsModel::Add(const ResultRecord& record) {
    // The folder text keeps the separator, so the path is the two texts one after the other, whatever it is.
    const std::string_view path = record.path;
    // NamePart gives the trailing name; the folder text is everything before it.
    const std::string_view name = NamePart(path);
    StoredRow row;
    row.dates = record.dates;
    row.folder = _folders.Intern(path.substr(0, path.size() - name.size()), record.folderIndex);
    row.image = record.image;
    row.name = _names.Keep(name);
    row.mark = static_cast<std::uint8_t>(record.mark);
    if (record.failure >= 0) {
        // The pair uses the index the row is about to get. Rows only ever append here, so
        // _failures stays sorted by row.
        _failures.emplace_back(static_cast<std::uint32_t>(_rows.size()), record.failure);
    }
    _rows.push_back(row);
}

void TResultsModel::Append(std::vector<ResultRecord>&& rows) {
    if (rows.empty()) {
        return;
    }
    const int first = Count();
    if (first > 0) {
        _sortColumn = -1; // the new rows come after the sorted ones, in the order given
    }
    // The inserts are bracketed so views see the whole batch as one range of rows.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    for (const ResultRecord& row : rows) {
        Add(row);
    }
    // The caller's vector is left empty.
    rows.clear();
    endInsertRows();
}

void TResultsModel::SetHasFileRows(bool on) {
    if (_hasFileRows != on) {
        _hasFileRows = on;
        // Only column 0's caption depends on whether file rows exist.
        emit headerDataChanged(Qt::Horizontal, 0, 0);
    }
}

void TResultsModel::SortByPath(Order& order, int sign) const {
    // The two buffers are reused by every comparison, so whole paths are built without an
    // allocation each time.
    std::string a;
    std::string b;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
        const StoredRow& rx = _rows[x];
        const StoredRow& ry = _rows[y];
        const std::string_view fx = _folders.Text(rx.folder);
        const std::string_view fy = _folders.Text(ry.folder);
        // Behind one folder text, which ends in a separator, the names alone decide.
        if (rx.folder == ry.folder || fx == fy) {
            return sign * CompareListText(_names.At(rx.name), _names.At(ry.name)) < 0;
        }
        // Different folder texts are compared as whole paths, because one folder text can be a
        // prefix of another and a name then competes with a subfolder's name.
        a.assign(fx).append(_names.At(rx.name));
        b.assign(fy).append(_names.At(ry.name));
        return sign * CompareListText(std::string_view(a), std::string_view(b)) < 0;
    });
}

void TResultsModel::SortByDate(Order& order, int column, int sign) const {
    const auto date = [&](std::uint32_t row) { return _rows[row].dates[static_cast<std::size_t>(column - 1)]; };
    // The shown texts, made once, as numbers in their order ("yyyy/MM/dd HH:mm:ss" sorts chronologically and an
    // empty cell first); a text of another shape makes them all texts again.
    std::vector<std::uint64_t> keys(order.size());
    // Keys are indexed by row number, not by position in order. The loop stops at the first text
    // that is not date-shaped.
    bool numbers = true;
    for (std::uint32_t row = 0; row < keys.size() && numbers; ++row) {
        const std::optional<std::uint64_t> key = DateTextKey(FormatDateTimeText(date(row)));
        numbers = key.has_value();
        keys[row] = key.value_or(0);
    }
    if (numbers) {
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
            // Descending order swaps the operands instead of negating the result, so stable_sort
            // keeps equal dates in their current order either way.
            return sign > 0 ? keys[x] < keys[y] : keys[y] < keys[x];
        });
        return;
    }
    // Fallback: every cell's text is compared with the list's text order.
    keys = {};
    std::vector<std::string> texts;
    texts.reserve(order.size());
    for (std::uint32_t row = 0; row < order.size(); ++row) {
        texts.push_back(FormatDateTimeText(date(row)));
    }
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
        return sign * CompareListText(std::string_view(texts[x]), std::string_view(texts[y])) < 0;
    });
}

void TResultsModel::SortByColumn(int column, bool descending) {
    if (column < 0 || column >= kColumnCount) {
        return;
    }
    _sortColumn = column;
    _sortDescending = descending;
    // With fewer than two rows, the sort state is still recorded so the arrow shows.
    if (_rows.size() < 2) {
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint); // nothing moves; the arrow shows anyway
        return;
    }
    Order order(_rows.size());
    // The identity permutation; after sorting, order[i] is the row that will stand at position i.
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    const int sign = descending ? -1 : 1;
    if (column == 0) {
        SortByPath(order, sign);
    } else {
        SortByDate(order, column, sign);
    }
    Reorder(order);
}

void TResultsModel::Reorder(const Order& order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    Order newRowOf;
    // newRowOf inverts order and is built only when persistent indexes or failures need remapping.
    // Example: order {2,0,1} gives newRowOf {1,2,0}.
    if (!before.isEmpty() || !_failures.empty()) {
        newRowOf.resize(order.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) {
            newRowOf[order[i]] = i;
        }
    }
    // Cycle by cycle, one row held aside at a time.
    std::vector<bool> placed(order.size());
    // Example with order {2,0,1}: old row 0 is held, row 2 moves to 0, row 1 moves to 2, and the
    // held row lands at 1. The result is old rows 2, 0, 1.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start]) {
            continue;
        }
        const StoredRow held = _rows[start];
        std::size_t at = start;
        for (std::size_t from = order[at]; from != start; from = order[at]) {
            _rows[at] = _rows[from];
            placed[at] = true;
            at = from;
        }
        _rows[at] = held;
        placed[at] = true;
    }
    for (auto& [row, failure] : _failures) {
        row = newRowOf[row];
    }
    // Re-sorted so FailureOf's binary search still holds.
    std::sort(_failures.begin(), _failures.end());
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        after.push_back(this->index(static_cast<int>(newRowOf[static_cast<std::size_t>(index.row())]), index.column()));
    }
    // Persistent indexes, such as the selection and current item, follow their rows to the new
    // positions.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ResultRow TResultsModel::ExportRow(int row) const {
    ResultRow exported;
    exported.path = PathText(row);
    for (std::size_t k = 0; k < exported.dates.size(); ++k) {
        // Dates use the same formatting as the date cells.
        exported.dates[k] = FormatDateTimeText(At(row).dates[k]);
    }
    exported.mark = MarkOf(row);
    return exported;
}

std::array<std::string, 5> TResultsModel::ShownCaptions() const {
    std::array<std::string, 5> captions;
    for (int column = 0; column < kColumnCount; ++column) {
        // Captions come from headerData, so they are in the interface language and depend on
        // whether file rows exist.
        captions[static_cast<std::size_t>(column)] = headerData(column, Qt::Horizontal).toString().toStdString();
    }
    return captions;
}

std::string TResultsModel::ExportHeader(ExportFormat format) const {
    // The header carries the translated title along with the shown captions.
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
