// List text: a list of items with check marks as one text, the form in which folder and pattern lists travel.
#pragma once

#include "vocabulary/text_lines.h"

#include <string>
#include <string_view>
#include <vector>

namespace quivet {

// One row of a check-box list: the folder list panel, the options dialog's lists, a list file.
struct ListItem {
    std::string caption;
    bool checked = true;

    bool operator==(const ListItem&) const = default;
};

// One line per item, each ended by CR LF; an unchecked item's line is U+0008 followed by the caption.
std::string ListItemsToText(const std::vector<ListItem>& items);

// One item per line (CR LF, CR or LF): the caption is the line less its leading characters up to U+0020,
// and the item is checked unless the line begins with U+0008.
std::vector<ListItem> TextToListItems(std::string_view text);

// The captions of the checked items in list order, each followed by CR LF: the folders of a run.
std::string CheckedFolderText(const std::vector<ListItem>& items);

} // namespace quivet
