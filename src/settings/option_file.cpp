#include "settings/option_file.h"

#include "export/output_file.h"
#include "platform/path_info.h"
#include "platform/text_codec.h"
#include "settings/file_bytes.h"
#include "settings/ini_text.h"
#include "settings/list_text.h"
#include "settings/short_date.h"
#include "settings/text_decoding.h"
#include "settings/text_rules.h"
#include "vocabulary/text_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace quivet {
namespace {

constexpr std::string_view kOption = "option";
constexpr std::string_view kFolderListItems = "FolderListItems";
constexpr std::string_view kExcludePathItems = "ExcludePathItems";
constexpr std::string_view kIgnoreFutureDates = "IgnoreFutureDates";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::int32_t kOptionFileVersion = 115;
constexpr std::int32_t kPlainListVersion = 110;

// The root names in the order in which the writer looks for the first flag that is on.
using RootFlag = bool TQuivetOption::*;
constexpr std::array<std::pair<std::string_view, RootFlag>, 5> kRoots{{
    {"Desktop", &TQuivetOption::IsDesktop},
    {"MyDocument", &TQuivetOption::IsMyDocument},
    {"MyComputer", &TQuivetOption::IsMyComputer},
    {"MyNetwork", &TQuivetOption::IsMyNetwork},
    {"FolderList", &TQuivetOption::IsFolderList},
}};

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

class OptionReader {
public:
    explicit OptionReader(const IniText& ini) : _ini(ini) {}

    std::string Text(std::string_view key, std::string_view fallback = {}) const {
        return _ini.ReadValue(kOption, key).value_or(std::string(fallback));
    }
    std::int32_t Number(std::string_view key, std::int32_t fallback) const {
        const std::optional<std::string> value = _ini.ReadValue(kOption, key);
        return value ? ParseIniNumber(*value).value_or(fallback) : fallback;
    }
    bool Flag(std::string_view key, bool fallback) const { return Number(key, fallback ? 1 : 0) != 0; }
    TDateTime Date(std::string_view key, TDateTime fallback) const {
        const std::optional<std::string> value = _ini.ReadValue(kOption, key);
        return value ? ParseShortDate(*value).value_or(fallback) : fallback;
    }
    // A list section's lines ending in "=1" (checked) or "=0" (unchecked) as list text; other lines are skipped.
    std::string ListText(std::string_view section) const {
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

void ReadDateModes(const OptionReader& reader, TQuivetOption& option) {
    if (reader.Flag("StampNewUpdate", true)) {
        const bool oldest = reader.Flag("StampOldUpdate", false);
        option.StampOldUpdate = oldest;
        option.StampNewUpdate = !oldest;
    }
    if (reader.Flag("StampNewCreate", false)) {
        option.StampNewCreate = true;
    } else if (reader.Flag("StampOldCreate", true)) {
        option.StampOldCreate = true;
    }
}

// One key for the guard, its value the tolerance in days: absent (as in every older file) or 0 means off.
void ReadFutureGuard(const OptionReader& reader, TQuivetOption& option) {
    const std::int32_t days = reader.Number(kIgnoreFutureDates, 0);
    option.IgnoreFutureDates = days != 0;
    option.FutureDateDays = days == 0 ? kDefaultFutureDays : std::clamp(days, kMinFutureDays, kMaxFutureDays);
}

void ReadOptions(const OptionReader& reader, TQuivetOption& option) {
    const std::string root = reader.Text("root", "MyComputer");
    for (const auto& [name, flag] : kRoots) {
        option.*flag = root == name;
    }
    option.SelectedFolder = reader.Text("SelectedFolder");
    if (option.FolderListItems.empty()) {
        option.FolderListItems = reader.ListText(kFolderListItems);
    }
    option.IgnoreSpecialFile = reader.Flag("IgnoreSpecialFile", true);
    ReadDateModes(reader, option);
    option.StampZipLzh = reader.Flag("StampZipLzh", false);
    option.IgnoreSubFile = reader.Flag("IgnoreSubFile", false);
    option.IgnoreSubFolder = reader.Flag("IgnoreSubFolder", false);
    option.ClipLogList = reader.Flag("ClipLogList", false);
    option.SaveLogFile = reader.Flag("SaveLogFile", false);
    option.LogFileName = reader.Text("LogFileName");
    option.StampDateFile = reader.Flag("StampDateFile", false);
    option.StampEmptyFolder = reader.Flag("StampEmptyFolder", false);
    option.EmptyFolderTime = reader.Date("EmptyFolderTime", kDefaultEmptyFolderTime);
    option.IgnoreFileSize = reader.Flag("IgnoreFileSize", false);
    option.FileSizeBytes = reader.Number("FileSizeBytes", 1);
    option.IgnoreExcludePath = reader.Flag("IgnoreExcludePath", false);
    option.UpdateToRoot = reader.Flag("UpdateToRoot", false);
    option.StampExifFile = reader.Flag("StampExifFile", false);
    option.SimulationMode = static_cast<std::uint32_t>(reader.Number("SimulationMode", 0));
    option.StampWithoutFiles = reader.Flag("StampFolderWithoutFiles", false) ? 1 : 0;
    option.ExcludePathItems = reader.ListText(kExcludePathItems);
    ReadFutureGuard(reader, option);
    if (option.StampExifFile) {
        option.StampExifSeconds = reader.Number("StampExifSeconds", 2);
    }
    // Absent from every older file: off.
    option.StampMediaFile = reader.Flag("StampMediaFile", false);
}

// Writes the record's options section and lists in the file's key order.
class OptionWriter {
public:
    void Set(std::string_view key, std::string_view value) { _ini.Set(kOption, key, value, EqualsIgnoringCase); }
    void SetFlagWhenOn(std::string_view key, bool on) {
        if (on) {
            Set(key, "1");
        }
    }
    // One key per line of the list text: "1" for a checked item, "0" for an unchecked one.
    void SetList(std::string_view section, std::string_view listText, const KeyEquality& sameItem) {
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

void RequireSingleLine(std::string_view key, std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        throw std::invalid_argument(std::string(key) + " holds a line break, which an option file cannot store");
    }
}

void WriteDateModes(OptionWriter& writer, const TQuivetOption& option) {
    if (option.StampOldUpdate) {
        writer.Set("StampOldUpdate", "1");
    } else if (!option.StampNewUpdate) {
        writer.Set("StampNewUpdate", "0");
    }
    if (option.StampNewCreate) {
        writer.Set("StampNewCreate", "1");
    } else if (!option.StampOldCreate) {
        writer.Set("StampOldCreate", "0");
    }
}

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
    ReadOptions(OptionReader(ini), option);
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
    RequireSingleLine("SelectedFolder", option.SelectedFolder);
    RequireSingleLine("LogFileName", option.LogFileName);
    const PathInfo& paths = SystemPathInfo();
    const KeyEquality samePath = [&paths](std::string_view a, std::string_view b) { return paths.SamePath(a, b); };

    OptionWriter writer;
    for (const auto& [name, flag] : kRoots) {
        if (option.*flag) {
            writer.Set("root", name);
            break;
        }
    }
    writer.Set("SelectedFolder", option.SelectedFolder);
    writer.SetList(kFolderListItems, option.FolderListItems, samePath);
    if (!option.IgnoreSpecialFile) {
        writer.Set("IgnoreSpecialFile", "0");
    }
    WriteDateModes(writer, option);
    writer.SetFlagWhenOn("StampZipLzh", option.StampZipLzh);
    writer.SetFlagWhenOn("IgnoreSubFile", option.IgnoreSubFile);
    writer.SetFlagWhenOn("IgnoreSubFolder", option.IgnoreSubFolder);
    writer.SetFlagWhenOn("ClipLogList", option.ClipLogList);
    writer.SetFlagWhenOn("SaveLogFile", option.SaveLogFile);
    if (!option.LogFileName.empty()) {
        writer.Set("LogFileName", option.LogFileName);
    }
    writer.SetFlagWhenOn("StampDateFile", option.StampDateFile);
    writer.SetFlagWhenOn("StampEmptyFolder", option.StampEmptyFolder);
    if (option.EmptyFolderTime != kDefaultEmptyFolderTime) {
        if (const std::optional<std::string> date = FormatShortDate(option.EmptyFolderTime)) {
            writer.Set("EmptyFolderTime", *date);
        }
    }
    writer.SetFlagWhenOn("IgnoreFileSize", option.IgnoreFileSize);
    if (option.FileSizeBytes != 1) {
        writer.Set("FileSizeBytes", std::to_string(option.FileSizeBytes));
    }
    writer.SetFlagWhenOn("IgnoreExcludePath", option.IgnoreExcludePath);
    // Patterns are no paths: two differing only in letter case are one line on every platform.
    writer.SetList(kExcludePathItems, option.ExcludePathItems, EqualsIgnoringCase);
    writer.SetFlagWhenOn("UpdateToRoot", option.UpdateToRoot);
    writer.SetFlagWhenOn("StampExifFile", option.StampExifFile);
    if (option.SimulationMode != 0) {
        // Written as the signed 32-bit number the reader takes back.
        writer.Set("SimulationMode", std::to_string(static_cast<std::int32_t>(option.SimulationMode)));
    }
    writer.SetFlagWhenOn("StampFolderWithoutFiles", option.StampWithoutFiles != 0);
    if (option.IgnoreFutureDates) {
        writer.Set(kIgnoreFutureDates,
                   std::to_string(std::clamp(option.FutureDateDays, kMinFutureDays, kMaxFutureDays)));
    }
    // Only when on, so files without it read as before and older readers never meet it.
    writer.SetFlagWhenOn("StampMediaFile", option.StampMediaFile);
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
