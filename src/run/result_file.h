// Saving the results list as a file, TSV or CSV by its extension, written row by row.
#pragma once

#include "export/result_export.h"

#include <functional>
#include <string>

namespace quivet {

class TResultsModel;

// UTF-8 with byte-order mark, CSV when the name ends in ".csv" (any letter case), else TSV; missing folders are
// created and the file is written as WriteOutputFile does (a regular file replaced atomically, a device or FIFO in
// place). Throws std::runtime_error naming the file and the reason.
// `rowsInOrder`, when given, supplies the row lines in the order on screen (the result tree's), in one block.
using RowsInOrder = std::function<std::string(ExportFormat format)>;
// The column titles of the file: the fixed Japanese ones, as quivet-cli writes them, for files scripts read (the
// unattended runs' results), or the list's own, in the interface language, for what the user saves.
enum class ExportCaptions { Fixed, Interface };
void SaveResultsToFile(const TResultsModel& results, const std::string& fileName, const RowsInOrder& rowsInOrder = {},
                       ExportCaptions captions = ExportCaptions::Fixed);

} // namespace quivet
