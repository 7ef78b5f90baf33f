// Dates written at the start of file names, such as 20210304_123456.jpg.
#pragma once

#include "vocabulary/date_time.h"

#include <optional>
#include <string_view>

namespace quivet {

// The date and time a file name starts with, or nullopt when it carries none (or an invalid one).
std::optional<TDateTime> DateFromFileName(std::string_view name);

} // namespace quivet
