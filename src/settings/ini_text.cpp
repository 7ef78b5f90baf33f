/*
 * Parses INI text into sections of trimmed lines, reads values from them, and builds new INI text
 * in write order. Parse keeps a pointer to the section being filled, so each body line joins the
 * section of the latest header. Lookups go through one shared template that matches names ignoring
 * case, and ReadValue sees only sections that hold a line. IniBuilder keeps its own sections of
 * key-value entries and formats them with CR LF.
 */
#include "settings/ini_text.h"

#include "settings/text_rules.h"
#include "vocabulary/text_lines.h"

#include <cstdint>

namespace quivet {
namespace {

// Only the first "=" splits, and only the blanks around key and value go, so the already trimmed
// line "a = b=c" is stored as "a=b=c".
std::string StoredLine(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::string(line);
    }
    std::string stored(TrimBlanks(line.substr(0, equals)));
    stored += '=';
    stored += TrimBlanks(line.substr(equals + 1));
    return stored;
}

// The first of `sections` called `name`, letter case ignored; const or not, parsed or built.
template <typename Sections> auto FirstNamed(Sections& sections, std::string_view name) -> decltype(&sections.front()) {
    for (auto& section : sections) {
        if (EqualsIgnoringCase(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

} // namespace

IniText IniText::Parse(std::string_view text) {
    IniText ini;
    IniSection* current = nullptr;
    for (const std::string& rawLine : SplitLines(text)) {
        const std::string_view line = TrimBlanks(rawLine);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // The header "[ Main ]" gives the name "Main"; a later header of the same name adds a
            // second section that the lookups never reach.
            ini._sections.push_back(IniSection{std::string(TrimBlanks(line.substr(1, line.size() - 2))), {}});
            current = &ini._sections.back();
        } else if (current != nullptr) {
            current->lines.push_back(StoredLine(line));
        }
    }
    return ini;
}

IniSection* IniText::FirstSectionNamed(std::string_view name) {
    return FirstNamed(_sections, name);
}

const IniSection* IniText::FindSection(std::string_view name) const {
    const IniSection* section = FirstNamed(_sections, name);
    // An empty section counts as missing, so ReadValue gives nullopt for it just as it does for an
    // absent section.
    return section != nullptr && !section->lines.empty() ? section : nullptr;
}

std::optional<std::string> IniText::ReadValue(std::string_view section, std::string_view key) const {
    const IniSection* found = FindSection(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    for (const std::string& line : found->lines) {
        const std::size_t equals = line.find('=');
        // Stored keys are already trimmed, but `key` is compared exactly as given.
        if (equals != std::string::npos && EqualsIgnoringCase(std::string_view(line).substr(0, equals), key)) {
            return line.substr(equals + 1);
        }
    }
    return std::nullopt;
}

void IniText::AddValue(std::string_view section, std::string_view key, std::string_view value) {
    IniSection* found = FirstSectionNamed(section);
    if (found == nullptr) {
        _sections.push_back(IniSection{std::string(section), {}});
        found = &_sections.back();
    }
    found->lines.push_back(std::string(key) + "=" + std::string(value));
}

std::optional<std::int32_t> ParseIniNumber(std::string_view value) {
    // A bare "0x" is too short to count as hexadecimal, so it takes the decimal path and fails on
    // the x; a sign is accepted only in decimal.
    const bool hexadecimal = value.size() >= 3 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    std::string_view digits = hexadecimal ? value.substr(2) : value;
    bool negative = false;
    if (!hexadecimal && !digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    const std::uint64_t base = hexadecimal ? 16 : 10;
    // The limit is checked after every digit, so the 64-bit sum cannot overflow: "-2147483648"
    // reaches 0x80000000 and passes, while "2147483648" goes past 0x7FFFFFFF and fails.
    const std::uint64_t limit = hexadecimal ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    std::uint64_t number = 0;
    for (const char c : digits) {
        std::uint64_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint64_t>(c - '0');
        } else if (hexadecimal && c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint64_t>(c - 'a' + 10);
        } else if (hexadecimal && c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint64_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        number = number * base + digit;
        if (number > limit) {
            return std::nullopt;
        }
    }
    // Hexadecimal values above 0x7FFFFFFF stand for negative numbers, as a 32-bit register holds them.
    const auto bits = static_cast<std::uint32_t>(negative ? (0 - number) : number);
    // For "-5", 0 - 5 wraps to 0xFFFFFFFFFFFFFFFB, and its low 32 bits read back as -5;
    // "0xFFFFFFFF" becomes -1.
    return static_cast<std::int32_t>(bits);
}

void IniBuilder::Set(std::string_view section, std::string_view key, std::string_view value,
                     const KeyEquality& sameKey) {
    // Sections match ignoring case, so Set("Option", ...) after Set("option", ...) adds to the
    // first section, which keeps its first spelling.
    Section* target = FirstNamed(_sections, section);
    if (target == nullptr) {
        _sections.push_back(Section{std::string(section), {}});
        target = &_sections.back();
    }
    for (Entry& entry : target->entries) {
        if (sameKey(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    target->entries.push_back(Entry{std::string(key), std::string(value)});
}

// Set("a", "k", "1") alone formats as "[a]", CR LF, "k=1", CR LF, then one more CR LF.
std::string IniBuilder::Format() const {
    std::string text;
    for (const Section& section : _sections) {
        text += "[" + section.name + "]\r\n";
        for (const Entry& entry : section.entries) {
            text += entry.key + "=" + entry.value + "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

} // namespace quivet
