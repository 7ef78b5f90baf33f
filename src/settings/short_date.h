// The date of option settings files: the date part alone, as "yyyy/MM/dd".
#pragma once

#include "vocabulary/date_time.h"

#include <optional>
#include <string>
#include <string_view>

namespace quivet {

// "yyyy/MM/dd"; nullopt for a value outside the years 1 to 9999 (or not a number), which no file can hold.
std::optional<std::string> FormatShortDate(TDateTime date);
// Year, month and day separated by "/", one to four digits for the year and one or two for the others;
// nullopt when the text is no such date.
std::optional<TDateTime> ParseShortDate(std::string_view text);

} // namespace quivet
