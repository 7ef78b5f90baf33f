// The ordering of the results list and the folder-list panel: ordinal by UTF-16 code unit, ASCII letters folded.
#pragma once

#include <QStringView>

#include <string_view>

namespace quivet {

// Negative, zero or positive. Only a to z fold to A to Z; a text that is a prefix of the other sorts first.
int CompareListText(QStringView a, QStringView b);
// The same order over UTF-8 text, without converting it.
int CompareListText(std::string_view a, std::string_view b);

} // namespace quivet
