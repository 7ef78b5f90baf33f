/*
 * Converts check-box list items to list text and back, and collects the captions of the checked
 * items as the folders of a run.
 */
#include "settings/list_text.h"

#include "settings/text_rules.h"
#include "vocabulary/text_lines.h"

namespace quivet {

std::string ListItemsToText(const std::vector<ListItem>& items) {
    std::string text;
    for (const ListItem& item : items) {
        if (!item.checked) {
            text += kUncheckedMarker;
        }
        text += item.caption;
        text += "\r\n";
    }
    return text;
}

std::vector<ListItem> TextToListItems(std::string_view text) {
    std::vector<ListItem> items;
    for (const std::string& line : SplitLines(text)) {
        const bool unchecked = !line.empty() && line.front() == kUncheckedMarker;
        // The marker lies below U+0020, so the trimming removes it along with any leading blanks:
        // U+0008 followed by " a" becomes the unchecked item "a", and an empty line becomes an
        // empty checked item.
        items.push_back(ListItem{std::string(TrimLeftBlanks(line)), !unchecked});
    }
    return items;
}

std::string CheckedFolderText(const std::vector<ListItem>& items) {
    std::string text;
    for (const ListItem& item : items) {
        if (item.checked) {
            text += item.caption;
            text += "\r\n";
        }
    }
    return text;
}

} // namespace quivet
