/*
 * Sizes the results list's columns from the view's fonts. Each date column is as wide as the wider
 * of a sample date and its header caption, plus padding. The path column stretches, and the window
 * width is derived from the same measures. ShowSortArrow copies the model's sort state onto the
 * header.
 */
#include "run/result_columns.h"

#include "run/results_model.h"

#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace quivet {
namespace {

constexpr int kMinPathWidth = 280;
// Room beside a cell's text: the margins of the style and, in the header, the sort arrow.
constexpr int kCellPadding = 24;

int DateColumnWidth(const QTreeView& view, int column) {
    // The sample has the shape of a formatted date cell; each digit is measured as "0".
    const int date = view.fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00"));
    const QString caption = view.model()->headerData(column, Qt::Horizontal).toString();
    const int header = view.header()->fontMetrics().horizontalAdvance(caption);
    return std::max(date, header) + kCellPadding;
}

} // namespace

void LayOutResultColumns(QTreeView& view) {
    QHeaderView* header = view.header();
    view.setTextElideMode(Qt::ElideMiddle);
    // With stretch-last off, the path column rather than the last date column takes up any spare
    // width.
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(40);
    // Column 0 is the path; every later column is sized as a date column.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, DateColumnWidth(view, column));
    }
}

int ResultColumnsWidth(const QTreeView& view) {
    int width = kMinPathWidth;
    for (int column = 1; column < view.header()->count(); ++column) {
        width += DateColumnWidth(view, column);
    }
    return width;
}

void ShowSortArrow(QTreeView& view, const TResultsModel& rows) {
    QHeaderView* header = view.header();
    const int column = rows.SortColumn();
    // A sort column of -1 hides the arrow.
    header->setSortIndicatorShown(column >= 0);
    header->setSortIndicator(column, rows.SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

int ResultListWindowWidth(const QTreeView& view, int available) {
    // Example: four date columns of 150 pixels give 280 + 600 + 40 = 920, unless `available` is
    // smaller.
    return std::min(ResultColumnsWidth(view) + 40, available);
}

} // namespace quivet
