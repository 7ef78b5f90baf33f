// Fuzz target for the readers of option settings files, plain folder lists, list text and command lines.
#include "launch/command_line.h"
#include "platform/text_codec.h"
#include "settings/folder_list_file.h"
#include "settings/list_text.h"
#include "settings/option_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quivet;

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

bool AllValidUtf8(const TQuivetOption& option) {
    return IsValidUtf8(option.SelectedFolder) && IsValidUtf8(option.FolderListItems) &&
           IsValidUtf8(option.LogFileName) && IsValidUtf8(option.ExcludePathItems);
}

TQuivetOption WithoutLists(TQuivetOption option) {
    option.FolderListItems.clear();
    option.ExcludePathItems.clear();
    return option;
}

// A record read from any bytes can be saved and read back. Every option survives the first save; the lists
// settle after the second, because reading trims items and saving merges the duplicates that trimming made.
void CheckOptionFile(std::string_view bytes) {
    const TQuivetOption read = ParseOptionFile(bytes);
    Require(read.Version == 115 || read.Version == 110);
    Require(AllValidUtf8(read));
    const TQuivetOption once = ParseOptionFile(FormatOptionFile(read));
    Require(once.Version == 115);
    const TQuivetOption twice = ParseOptionFile(FormatOptionFile(once));
    Require(WithoutLists(twice) == WithoutLists(once));
    Require(ParseOptionFile(FormatOptionFile(twice)) == twice);
}

void CheckListText(std::string_view bytes) {
    std::vector<std::string> lines = ParseFolderListLines(bytes);
    std::string text;
    for (const std::string& line : lines) {
        Require(IsValidUtf8(line));
        text += line + "\r\n";
    }
    const std::vector<ListItem> items = TextToListItems(text);
    Require(items.size() == lines.size());
    Require(TextToListItems(ListItemsToText(items)) == items);
    Require(ParseFolderListLines(FormatFolderListFile(items)).size() == items.size());
}

// NUL bytes separate the arguments.
void CheckCommandLine(std::string_view bytes) {
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start <= bytes.size() && arguments.size() < 64) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        arguments.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    const auto lookup = [](const std::string& name) -> std::optional<std::string> {
        return name.size() == 1 ? std::optional<std::string>("%" + name + "%") : std::nullopt;
    };
    const CommandLine commandLine = ParseCommandLine(arguments, lookup);
    Require(!(commandLine.subFile && commandLine.subFolder));
    SwitchState state;
    ApplySwitchPass(state, commandLine);
    Require(!(state.ignoreSubFile && state.ignoreSubFolder));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckOptionFile(bytes);
    CheckListText(bytes);
    CheckCommandLine(bytes);
    return 0;
}
