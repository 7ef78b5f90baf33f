// The keys of an option settings file as the option table reads and writes them; the file format itself
// (sections, encodings, number and date texts) stays with the settings files.
#pragma once

#include "vocabulary/date_time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quivet {

class OptionKeyReader {
public:
    virtual ~OptionKeyReader() = default;
    virtual std::optional<std::string> Text(std::string_view key) const = 0;
    virtual std::int32_t Number(std::string_view key, std::int32_t fallback) const = 0;
    virtual TDateTime Date(std::string_view key, TDateTime fallback) const = 0;
    // A list section as list text (unchecked lines marked).
    virtual std::string List(std::string_view section) const = 0;

    bool Flag(std::string_view key, bool fallback) const { return Number(key, fallback ? 1 : 0) != 0; }
};

// How a list's lines are told apart when the file is written.
enum class ListLines { Paths, Patterns };

class OptionKeyWriter {
public:
    virtual ~OptionKeyWriter() = default;
    virtual void Set(std::string_view key, std::string_view value) = 0;
    // Nothing is written for a date the file cannot show.
    virtual void SetDate(std::string_view key, TDateTime date) = 0;
    virtual void SetList(std::string_view section, std::string_view listText, ListLines lines) = 0;

    void SetFlagWhenOn(std::string_view key, bool on) {
        if (on) {
            Set(key, "1");
        }
    }
};

} // namespace quivet
