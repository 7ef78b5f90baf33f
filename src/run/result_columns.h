// The column layout of the results list and of the result tree view that takes its place.
#pragma once

class QTreeView;

namespace quivet {

class TResultsModel;

// The path column takes the width the window gives and elides in the middle, so the file name stays in view;
// the date columns are as wide as a whole date or their caption, whichever is wider, and can be resized.
void LayOutResultColumns(QTreeView& view);

// The width of the four date columns together with the narrowest useful path column: what the window needs
// to show every column.
int ResultColumnsWidth(const QTreeView& view);

// The header's sort arrow as the rows are: on the column `rows` are sorted by, in its direction, or none.
void ShowSortArrow(QTreeView& view, const TResultsModel& rows);

// The window's width for the results list: every column, bounded by `available` (the screen's free width).
int ResultListWindowWidth(const QTreeView& view, int available);

} // namespace quivet
