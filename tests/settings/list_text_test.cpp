/*
 * Tests conversion between list items and text. Each item becomes its path and CRLF, with "\b"
 * before unchecked ones. Text splits on CR, LF or CRLF, removing leading blanks and control
 * characters but keeping trailing blanks and empty lines. A round trip keeps non-ASCII paths and
 * marks, and CheckedFolderText keeps only checked paths.
 */
#include "settings/list_text.h"

#include <gtest/gtest.h>

namespace quivet {
namespace {

TEST(ListText, ItemsBecomeLinesWithMarkers) {
    const std::vector<ListItem> items{{"/a", true}, {"/b", false}, {"", true}};
    EXPECT_EQ(ListItemsToText(items), "/a\r\n\b/b\r\n\r\n");
    EXPECT_EQ(ListItemsToText({}), "");
}

// `name` becomes the test-name suffix through the generator given to INSTANTIATE_TEST_SUITE_P.
struct TextCase {
    const char* name;
    std::string text;
    std::vector<ListItem> items;
};

class TextToItems : public testing::TestWithParam<TextCase> {};

TEST_P(TextToItems, SplitsTrimsAndMarks) {
    EXPECT_EQ(TextToListItems(GetParam().text), GetParam().items);
}

// A "\b" unchecks an item only as the first character of its line. After a blank it is stripped as
// a leading control character, and the item stays checked.
const TextCase kTextCases[] = {
    {"empty_text_is_empty_list", "", {}},
    {"marker_unchecks", "/a\r\n\b/b\r\n", {{"/a", true}, {"/b", false}}},
    {"every_line_break_form", "/a\r/b\n/c", {{"/a", true}, {"/b", true}, {"/c", true}}},
    {"leading_blanks_and_controls_removed", "  \t/a\r\n\b \b/b\r\n", {{"/a", true}, {"/b", false}}},
    {"blank_before_marker_keeps_item_checked", " \b/a\r\n", {{"/a", true}}},
    {"trailing_blanks_kept", "/a  \r\n", {{"/a  ", true}}},
    {"empty_line_in_the_middle_is_an_item", "/a\r\n\r\n/b\r\n", {{"/a", true}, {"", true}, {"/b", true}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextToItems, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(ListText, RoundTripKeepsCaptionsAndMarks) {
    const std::vector<ListItem> items{{"/データ/写真", false}, {"/a b", true}};
    EXPECT_EQ(TextToListItems(ListItemsToText(items)), items);
}

TEST(ListText, CheckedFolderTextHoldsCheckedCaptionsOnly) {
    EXPECT_EQ(CheckedFolderText({{"/a", true}, {"/b", false}, {"/c", true}}), "/a\r\n/c\r\n");
}

} // namespace
} // namespace quivet
