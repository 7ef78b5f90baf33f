// The date texts of a photo turned into dates: the ":" to "/" rewrite and the fixed "YYYY/MM/DD HH:MM:SS" reading.
#pragma once

#include "exif/exif_dates.h"
#include "vocabulary/date_time.h"

#include <optional>
#include <string>

namespace quivet {

// "YYYY:MM:DD HH:MM:SS" becomes "YYYY/MM/DD HH:MM:SS": the 5th and the 8th character turn into "/" when they are ":".
std::string RewriteDateSeparators(std::string text);

// Reads "YYYY/MM/DD HH:MM:SS" (blanks around it allowed) as year, month, day, hour, minute, second; nullopt for
// any other text and for dates that do not exist, such as the all-zero date.
std::optional<TDateTime> ParseDateTimeText(const std::string& text);

// Both dates from the two texts as a photo carries them (either may be empty): a missing one takes the other's
// date, and a text that does not read as a date discards both.
TExifDates ExifDatesFromTexts(const std::string& dateTimeOriginal, const std::string& dateTime);

} // namespace quivet
