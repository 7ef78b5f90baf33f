/*
 * Reads and writes plain folder lists, and tells the two kinds of ".fl" file apart when loading.
 * Writing turns the items into list text and encodes it. Reading decodes by byte-order mark and
 * splits the lines. LoadListFile parses the bytes as an option file first, and replays them as
 * folder lines only when that parse reports the plain-list version.
 */
#include "settings/folder_list_file.h"

#include "export/output_file.h"
#include "settings/add_folder_to_list.h"
#include "settings/file_bytes.h"
#include "settings/option_file.h"
#include "settings/text_decoding.h"
#include "vocabulary/text_lines.h"

namespace quivet {

std::string FormatFolderListFile(const std::vector<ListItem>& items) {
    return EncodeUtf16LeWithMark(ListItemsToText(items));
}

void WriteFolderListFile(const std::string& fileName, const std::vector<ListItem>& items) {
    WriteOutputFile(fileName, FormatFolderListFile(items));
}

std::vector<std::string> ParseFolderListLines(std::string_view bytes) {
    return SplitLines(DecodeByByteOrderMark(bytes));
}

std::vector<std::string> ReadFolderListLines(const std::string& fileName) {
    return ParseFolderListLines(ReadFileBytes(fileName));
}

ListFileContents LoadListFile(const std::string& fileName, const PathInfo& paths, FileSystem& files) {
    const std::string bytes = ReadFileBytes(fileName);
    ListFileContents contents;
    contents.options = ParseOptionFile(bytes);
    // ParseOptionFile gives 110 for a file without an option section and 115 for one with it, so
    // only a real option file passes this test.
    contents.isOptionFile = contents.options.Version > 110;
    if (contents.isOptionFile) {
        return contents;
    }
    // Each addition clears the selection first, so the last line alone decides what is selected.
    for (const std::string& line : ParseFolderListLines(bytes)) {
        contents.selected = AddFolderToList(contents.folders, line, paths, files);
    }
    return contents;
}

} // namespace quivet
