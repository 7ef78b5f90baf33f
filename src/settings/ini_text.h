// INI text as the settings files use it: parsed by the readers' trimming rules, built in write order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quivet {

struct IniSection {
    std::string name;
    // Each line as stored: "key=value" with blanks trimmed around both, or a line without "=" unchanged.
    std::vector<std::string> lines;
};

// A parsed INI text. Section names and keys are compared ignoring letter case, and the first match wins:
// a second section of the same name is never found.
class IniText {
public:
    static IniText Parse(std::string_view text);

    // The first section of that name, provided it holds at least one line; nullptr otherwise.
    const IniSection* FindSection(std::string_view name) const;
    // The value after the first "key=" line of the section.
    std::optional<std::string> ReadValue(std::string_view section, std::string_view key) const;
    // Appends a "key=value" line to the first section of that name, adding the section when there is none.
    void AddValue(std::string_view section, std::string_view key, std::string_view value);

private:
    IniSection* FirstSectionNamed(std::string_view name);

    std::vector<IniSection> _sections;
};

// A number as the readers take it: "0x" or "0X" and at least one more character is hexadecimal (up to 32 bits,
// taken as a signed 32-bit value), anything else decimal within the 32-bit range; nullopt when not a number.
std::optional<std::int32_t> ParseIniNumber(std::string_view value);

using KeyEquality = std::function<bool(std::string_view, std::string_view)>;

// Builds an INI text section by section, in the order the sections and keys are first set.
class IniBuilder {
public:
    // Sets the key's value; a key already in the section (by `sameKey`) keeps its place and takes the value.
    void Set(std::string_view section, std::string_view key, std::string_view value, const KeyEquality& sameKey);
    // Every section as its header line, its lines and one empty line; CR LF after each line.
    std::string Format() const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::vector<Section> _sections;
};

} // namespace quivet
