#include "settings/option_file.h"

#include "export/output_file.h"
#include "platform/path_info.h"
#include "platform/text_codec.h"
#include "request/option_table.h"
#include "settings/file_bytes.h"
#include "settings/ini_text.h"
#include "settings/list_text.h"
#include "settings/short_date.h"
#include "settings/text_decoding.h"
#include "settings/text_rules.h"
#include "vocabulary/text_lines.h"

#include <cctype>
#include <stdexcept>

namespace quivet {
namespace {

constexpr std::string_view kOption = "option";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::int32_t kOptionFileVersion = 115;
constexpr std::int32_t kPlainListVersion = 110;

bool HasOptionHeader(std::string_view text) {
    for (const std::string& line : SplitLines(text)) {
        if (line.size() == kOption.size() + 2 && line.front() == '[' && line.back() == ']' &&
            EqualsIgnoringCase(std::string_view(line).substr(1, kOption.size()), kOption)) {
            return true;
        }
    }
    return false;
}

// UTF-8 first, then UTF-16LE, then by byte-order mark or code page 932: the first load that shows the
// "[option]" line is taken, else the last one. Bytes that are not UTF-8 make the first load empty, so a
// Shift_JIS option file reaches the code page load instead of being read with its names broken.
std::string LoadText(std::string_view bytes) {
    std::string_view utf8 = bytes;
    if (utf8.starts_with(kUtf8Mark)) {
        utf8.remove_prefix(kUtf8Mark.size());
    }
    if (IsValidUtf8(utf8) && HasOptionHeader(utf8)) {
        return std::string(utf8);
    }
    std::string_view utf16 = bytes;
    if (utf16.starts_with("\xFF\xFE")) {
        utf16.remove_prefix(2);
    }
    std::string text = DecodeUtf16Text(utf16, false);
    if (HasOptionHeader(text)) {
        return text;
    }
    return DecodeByByteOrderMark(bytes);
}

// A line of a plain folder list names a folder by its full path ("/data", "C:\data", "\\server\share",
// or one starting with an environment reference); control characters mean the bytes were never text.
bool IsFolderListLine(std::string_view line) {
    for (const char c : line) {
        if (static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    const bool driveRoot = line.size() >= 3 && std::isalpha(static_cast<unsigned char>(line[0])) != 0 &&
                           line[1] == ':' && (line[2] == '\\' || line[2] == '/');
    return driveRoot || line.starts_with('/') || line.starts_with('\\') || line.starts_with('%');
}

// Whether a file without an option section is a folder list: at least one entry, and every entry a path.
bool IsFolderListText(std::string_view text) {
    const std::vector<ListItem> items = TextToListItems(text);
    bool any = false;
    for (const ListItem& item : items) {
        if (item.caption.empty()) {
            continue;
        }
        if (!IsFolderListLine(item.caption)) {
            return false;
        }
        any = true;
    }
    return any;
}

std::string WithCrLfLines(std::string_view text) {
    std::string result;
    for (const std::string& line : SplitLines(text)) {
        result += line;
        result += "\r\n";
    }
    return result;
}

// The file's option section and lists, as the option table asks for them.
class OptionReader : public OptionKeyReader {
public:
    explicit OptionReader(const IniText& ini) : _ini(ini) {}

    std::optional<std::string> Text(std::string_view key) const override { return _ini.ReadValue(kOption, key); }
    std::int32_t Number(std::string_view key, std::int32_t fallback) const override {
        const std::optional<std::string> value = _ini.ReadValue(kOption, key);
        return value ? ParseIniNumber(*value).value_or(fallback) : fallback;
    }
    TDateTime Date(std::string_view key, TDateTime fallback) const override {
        const std::optional<std::string> value = _ini.ReadValue(kOption, key);
        return value ? ParseShortDate(*value).value_or(fallback) : fallback;
    }
    // A list section's lines ending in "=1" (checked) or "=0" (unchecked) as list text; other lines are skipped.
    std::string List(std::string_view section) const override {
        std::string text;
        const IniSection* found = _ini.FindSection(section);
        if (found == nullptr) {
            return text;
        }
        for (const std::string& line : found->lines) {
            if (line.size() < 2 || line[line.size() - 2] != '=' || (line.back() != '0' && line.back() != '1')) {
                continue;
            }
            if (line.back() == '0') {
                text += kUncheckedMarker;
            }
            text.append(line, 0, line.size() - 2);
            text += "\r\n";
        }
        return text;
    }

private:
    const IniText& _ini;
};

// Writes the record's options section and lists in the file's key order.
class OptionWriter : public OptionKeyWriter {
public:
    void Set(std::string_view key, std::string_view value) override {
        _ini.Set(kOption, key, value, EqualsIgnoringCase);
    }
    void SetDate(std::string_view key, TDateTime date) override {
        if (const std::optional<std::string> text = FormatShortDate(date)) {
            Set(key, *text);
        }
    }
    // One key per line of the list text: "1" for a checked item, "0" for an unchecked one.
    void SetList(std::string_view section, std::string_view listText, ListLines lines) override {
        const PathInfo& paths = SystemPathInfo();
        const KeyEquality samePath = [&paths](std::string_view a, std::string_view b) { return paths.SamePath(a, b); };
        const KeyEquality& sameItem = lines == ListLines::Paths ? samePath : KeyEquality(EqualsIgnoringCase);
        for (const std::string& line : SplitLines(listText)) {
            const bool unchecked = !line.empty() && line.front() == kUncheckedMarker;
            const std::string_view item = unchecked ? TrimLeftBlanks(line) : std::string_view(line);
            _ini.Set(section, item, unchecked ? "0" : "1", sameItem);
        }
    }
    std::string Format() const { return _ini.Format(); }

private:
    IniBuilder _ini;
};

} // namespace

TQuivetOption ClearedOption() {
    TQuivetOption option;
    option.Version = 0;
    option.IsMyComputer = false;
    option.IgnoreSpecialFile = false;
    option.StampNewUpdate = false;
    option.StampOldCreate = false;
    option.EmptyFolderTime = 0;
    option.FileSizeBytes = 0;
    option.StampExifSeconds = 0;
    return option;
}

TQuivetOption ParseOptionFile(std::string_view bytes) {
    TQuivetOption option = ClearedOption();
    option.Version = kOptionFileVersion;
    const std::string text = LoadText(bytes);
    IniText ini = IniText::Parse(text);
    if (ini.FindSection(kOption) == nullptr) {
        option.FolderListItems = WithCrLfLines(text);
        ini.AddValue(kOption, "root", "FolderList");
        option.Version = kPlainListVersion;
    }
    ReadStoredOptions(OptionReader(ini), option);
    return option;
}

TQuivetOption ReadOptionFile(const std::string& fileName) {
    TQuivetOption option = ParseOptionFile(ReadFileBytes(fileName));
    if (option.Version == kPlainListVersion && !IsFolderListText(option.FolderListItems)) {
        throw std::runtime_error(fileName + ": not an option settings file");
    }
    return option;
}

std::string FormatOptionFile(const TQuivetOption& option) {
    OptionWriter writer;
    WriteStoredOptions(writer, option);
    return std::string(kUtf8Mark) + writer.Format();
}

void WriteOptionFile(const std::string& fileName, const TQuivetOption& option) {
    std::string bytes;
    try {
        bytes = FormatOptionFile(option);
    } catch (const std::invalid_argument& error) {
        throw std::runtime_error(fileName + ": " + error.what());
    }
    WriteOutputFile(fileName, bytes);
}

} // namespace quivet
