// The column layout of the results list and of the result tree view that takes its place.
#pragma once

class QTreeView;

namespace quivet {

// The path column takes the width the window gives and elides in the middle, so the file name stays in view;
// the date columns are as wide as a whole date or their caption, whichever is wider, and can be resized.
void LayOutResultColumns(QTreeView& view);

// The width of the four date columns together with the narrowest useful path column: what the window needs
// to show every column.
int ResultColumnsWidth(const QTreeView& view);

} // namespace quivet
