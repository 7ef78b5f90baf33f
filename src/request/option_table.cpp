/*
 * One table of OptionRow entries describes every option: its command-line flag and alias, how its
 * value is parsed, its settings-file key and switch words, its English and Japanese help, and the
 * callbacks that apply it. ReadStoredOptions and WriteStoredOptions walk the table in order
 * against an OptionKeyReader or OptionKeyWriter. A row with its own read or write callback handles
 * keys that are not one plain flag, while a row with only a field stores a bool as "1" or "0".
 * ApplyRunOption puts a parsed command-line value into a RunRequest, FindOption finds a row by
 * flag or alias, and OptionHelp builds the help ordered by helpRank.
 */
#include "request/option_table.h"

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>
#include <vector>

namespace quivet {
namespace {

using Root = bool TQuivetOption::*;
// Table order decides the written root: WriteRoot names the first flag that is on, and ReadRoot
// sets each of the five flags to whether its name equals the stored text.
constexpr std::array<std::pair<std::string_view, Root>, 5> kRoots{{
    {"Desktop", &TQuivetOption::IsDesktop},
    {"MyDocument", &TQuivetOption::IsMyDocument},
    {"MyComputer", &TQuivetOption::IsMyComputer},
    {"MyNetwork", &TQuivetOption::IsMyNetwork},
    {"FolderList", &TQuivetOption::IsFolderList},
}};

// Section names shared by the reading and the writing of the two lists, so both always address the
// same section.
constexpr std::string_view kFolderListItems = "FolderListItems";
constexpr std::string_view kExcludePathItems = "ExcludePathItems";

// Throws std::invalid_argument naming the key when the text holds a CR or LF.
void RequireSingleLine(std::string_view key, std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        throw std::invalid_argument(std::string(key) + " holds a line break, which an option file cannot store");
    }
}

// The tree root: one key naming the first root flag that is on.
void ReadRoot(const OptionRow& row, const OptionKeyReader& reader, TQuivetOption& option) {
    // An absent key reads as "MyComputer". "Desktop" sets IsDesktop and clears the other four
    // flags, and a name not in kRoots leaves all five false.
    const std::string root = reader.Text(row.settingsKey).value_or("MyComputer");
    for (const auto& [name, flag] : kRoots) {
        option.*flag = root == name;
    }
}
void WriteRoot(const OptionRow& row, OptionKeyWriter& writer, const TQuivetOption& option) {
    for (const auto& [name, flag] : kRoots) {
        // With no root flag on, nothing is written, and reading that file back gives MyComputer.
        if (option.*flag) {
            writer.Set(row.settingsKey, name);
            return;
        }
    }
}

void ReadSelectedFolder(const OptionRow& row, const OptionKeyReader& reader, TQuivetOption& option) {
    // An absent key gives an empty folder, so a read always replaces what the option held.
    option.SelectedFolder = reader.Text(row.settingsKey).value_or("");
}
void WriteSelectedFolder(const OptionRow& row, OptionKeyWriter& writer, const TQuivetOption& option) {
    writer.Set(row.settingsKey, option.SelectedFolder);
}

// A plain folder list brings its lines along; an option file keeps them in their own section.
void ReadFolderList(const OptionRow&, const OptionKeyReader& reader, TQuivetOption& option) {
    // The file's section is read only into an empty list, so lines already in the option win over
    // it.
    if (option.FolderListItems.empty()) {
        option.FolderListItems = reader.List(kFolderListItems);
    }
}
void WriteFolderList(const OptionRow&, OptionKeyWriter& writer, const TQuivetOption& option) {
    // The list section is written on every save, even when the list is empty.
    writer.SetList(kFolderListItems, option.FolderListItems, ListLines::Paths);
}

// The newest mode is on unless switched off; then the oldest mode decides.
void ReadLastWriteRule(const OptionRow&, const OptionKeyReader& reader, TQuivetOption& option) {
    // With StampNewUpdate absent or nonzero, StampOldUpdate chooses oldest over newest, e.g.
    // StampOldUpdate=1 gives oldest. StampNewUpdate=0 leaves both fields untouched.
    if (reader.Flag("StampNewUpdate", true)) {
        const bool oldest = reader.Flag("StampOldUpdate", false);
        option.StampOldUpdate = oldest;
        option.StampNewUpdate = !oldest;
    }
}
void WriteLastWriteRule(const OptionRow&, OptionKeyWriter& writer, const TQuivetOption& option) {
    // Mirrors the reader: oldest writes StampOldUpdate=1, and StampNewUpdate then reads as its
    // default, on. Keep writes StampNewUpdate=0, and newest, the default, writes nothing.
    if (option.StampOldUpdate) {
        writer.Set("StampOldUpdate", "1");
    } else if (!option.StampNewUpdate) {
        writer.Set("StampNewUpdate", "0");
    }
}
void ApplyLastWriteRule(RunRequest& request, const OptionValue& value) {
    // Keep sets both fields false; newest and oldest each set exactly one of them.
    request.option.StampNewUpdate = value.rule == DateRule::Newest;
    request.option.StampOldUpdate = value.rule == DateRule::Oldest;
}

void ReadCreationRule(const OptionRow&, const OptionKeyReader& reader, TQuivetOption& option) {
    // Only ever sets a field to true. StampNewCreate=1 gives newest; otherwise an absent or
    // nonzero StampOldCreate gives oldest; StampOldCreate=0 with no StampNewCreate leaves both
    // untouched.
    if (reader.Flag("StampNewCreate", false)) {
        option.StampNewCreate = true;
    } else if (reader.Flag("StampOldCreate", true)) {
        option.StampOldCreate = true;
    }
}
void WriteCreationRule(const OptionRow&, OptionKeyWriter& writer, const TQuivetOption& option) {
    // Newest writes StampNewCreate=1, keep writes StampOldCreate=0, and oldest, the default,
    // writes nothing, which reads back as oldest.
    if (option.StampNewCreate) {
        writer.Set("StampNewCreate", "1");
    } else if (!option.StampOldCreate) {
        writer.Set("StampOldCreate", "0");
    }
}
void ApplyCreationRule(RunRequest& request, const OptionValue& value) {
    // As with the last-write rule, keep clears both creation fields.
    request.option.StampNewCreate = value.rule == DateRule::Newest;
    request.option.StampOldCreate = value.rule == DateRule::Oldest;
}

void ReadLogFileName(const OptionRow& row, const OptionKeyReader& reader, TQuivetOption& option) {
    // An absent key gives an empty name, so a read always replaces the previous one.
    option.LogFileName = reader.Text(row.settingsKey).value_or("");
}
void WriteLogFileName(const OptionRow& row, OptionKeyWriter& writer, const TQuivetOption& option) {
    // An empty name is not written; because an absent key reads as "", the round trip still gives
    // an empty name.
    if (!option.LogFileName.empty()) {
        writer.Set(row.settingsKey, option.LogFileName);
    }
}

void ReadEmptyFolders(const OptionRow& row, const OptionKeyReader& reader, TQuivetOption& option) {
    // The date is read even while the step is off, so a chosen date survives turning the step off
    // and on again.
    option.StampEmptyFolder = reader.Flag(row.settingsKey, false);
    option.EmptyFolderTime = reader.Date("EmptyFolderTime", kDefaultEmptyFolderTime);
}
void WriteEmptyFolders(const OptionRow& row, OptionKeyWriter& writer, const TQuivetOption& option) {
    writer.SetFlagWhenOn(row.settingsKey, option.StampEmptyFolder);
    // The date is written only when it differs from kDefaultEmptyFolderTime, the value the reader
    // returns for an absent key.
    if (option.EmptyFolderTime != kDefaultEmptyFolderTime) {
        writer.SetDate("EmptyFolderTime", option.EmptyFolderTime);
    }
}
void ApplyEmptyFolders(RunRequest& request, const OptionValue& value) {
    // Giving the option always turns the step on, whatever the settings file held, and sets its
    // date to value.day.
    request.option.StampEmptyFolder = true;
    request.option.EmptyFolderTime = value.day;
}

void ReadMaxSize(const OptionRow& row, const OptionKeyReader& reader, TQuivetOption& option) {
    option.IgnoreFileSize = reader.Flag(row.settingsKey, false);
    // FileSizeBytes reads as 1 when absent and is written only when it differs from 1, so the
    // reader and writer agree on the default.
    option.FileSizeBytes = reader.Number("FileSizeBytes", 1);
}
void WriteMaxSize(const OptionRow& row, OptionKeyWriter& writer, const TQuivetOption& option) {
    writer.SetFlagWhenOn(row.settingsKey, option.IgnoreFileSize);
    if (option.FileSizeBytes != 1) {
        writer.Set("FileSizeBytes", std::to_string(option.FileSizeBytes));
    }
}
void ApplyMaxSize(RunRequest& request, const OptionValue& value) {
    // Any --max-size turns the size filter on, overriding a settings file that had it off.
    request.option.IgnoreFileSize = true;
    request.option.FileSizeBytes = static_cast<std::int32_t>(value.number);
}

void ReadExclusions(const OptionRow& row, const OptionKeyReader& reader, TQuivetOption& option) {
    option.IgnoreExcludePath = reader.Flag(row.settingsKey, false);
    // The flag and the pattern list are read separately, so patterns are kept even while the
    // filter is off.
    option.ExcludePathItems = reader.List(kExcludePathItems);
}
void WriteExclusions(const OptionRow& row, OptionKeyWriter& writer, const TQuivetOption& option) {
    writer.SetFlagWhenOn(row.settingsKey, option.IgnoreExcludePath);
    // Patterns are no paths: two differing only in letter case are one line on every platform.
    writer.SetList(kExcludePathItems, option.ExcludePathItems, ListLines::Patterns);
}
// Patterns given on the command line replace the file's: the run uses exactly what the command line names.
void ApplyExclusion(RunRequest& request, const OptionValue& value) {
    // With --exclude=a --exclude=b, the list becomes a, CR LF, b, CR LF, whatever the settings
    // file held. Only the first value carries firstOfItsOption, so the file's lines are cleared
    // once and the later patterns append.
    if (value.firstOfItsOption) {
        request.option.ExcludePathItems.clear();
    }
    request.option.IgnoreExcludePath = true;
    request.option.ExcludePathItems += value.text + "\r\n";
}

// The threshold is kept only while the photo step is on; it is never written.
void ReadExif(const OptionRow& row, const OptionKeyReader& reader, TQuivetOption& option) {
    option.StampExifFile = reader.Flag(row.settingsKey, false);
    // While the step is off, StampExifSeconds is not read and keeps the value the option already
    // held.
    if (option.StampExifFile) {
        option.StampExifSeconds = reader.Number("StampExifSeconds", 2);
    }
}
void WriteExif(const OptionRow& row, OptionKeyWriter& writer, const TQuivetOption& option) {
    // Only the flag goes to the file; a threshold given with --exif is not saved.
    writer.SetFlagWhenOn(row.settingsKey, option.StampExifFile);
}
void ApplyExif(RunRequest& request, const OptionValue& value) {
    // Any --exif turns the photo step on with value.number seconds, overriding the settings file's
    // flag and threshold.
    request.option.StampExifFile = true;
    request.option.StampExifSeconds = static_cast<std::int32_t>(value.number);
}

void ReadSimulationMode(const OptionRow& row, const OptionKeyReader& reader, TQuivetOption& option) {
    // The stored signed number is reinterpreted as unsigned: a stored -1 becomes 4294967295, and
    // WriteSimulationMode turns that back into -1.
    option.SimulationMode = static_cast<std::uint32_t>(reader.Number(row.settingsKey, 0));
}
void WriteSimulationMode(const OptionRow& row, OptionKeyWriter& writer, const TQuivetOption& option) {
    // Zero, the default, is not written, and an absent key reads back as 0.
    if (option.SimulationMode != 0) {
        // Written as the signed 32-bit number the reader takes back.
        writer.Set(row.settingsKey, std::to_string(static_cast<std::int32_t>(option.SimulationMode)));
    }
}
void ApplyTrial(RunRequest& request, const OptionValue&) {
    // --trial always sets mode 1, replacing any other mode a settings file gave.
    request.option.SimulationMode = 1;
}

void ReadWithoutFiles(const OptionRow& row, const OptionKeyReader& reader, TQuivetOption& option) {
    // The field holds 1 or 0, read from a stored flag.
    option.StampWithoutFiles = reader.Flag(row.settingsKey, false) ? 1 : 0;
}
void WriteWithoutFiles(const OptionRow& row, OptionKeyWriter& writer, const TQuivetOption& option) {
    writer.SetFlagWhenOn(row.settingsKey, option.StampWithoutFiles != 0);
}
void ApplyWithoutFiles(RunRequest& request, const OptionValue&) {
    request.option.StampWithoutFiles = 1;
}

// One key for the guard, its value the tolerance in days: absent (as in every older file) or 0 means off.
void ReadFutureGuard(const OptionRow& row, const OptionKeyReader& reader, TQuivetOption& option) {
    const std::int32_t days = reader.Number(row.settingsKey, 0);
    option.IgnoreFutureDates = days != 0;
    // A nonzero value is clamped to kMinFutureDays..kMaxFutureDays, so an out-of-range number
    // still turns the guard on, at the nearest limit. Zero leaves FutureDateDays at
    // kDefaultFutureDays.
    option.FutureDateDays = days == 0 ? kDefaultFutureDays : std::clamp(days, kMinFutureDays, kMaxFutureDays);
}
void WriteFutureGuard(const OptionRow& row, OptionKeyWriter& writer, const TQuivetOption& option) {
    if (option.IgnoreFutureDates) {
        // Clamped again when written, so the file never holds a number that the reader would
        // change.
        writer.Set(row.settingsKey, std::to_string(std::clamp(option.FutureDateDays, kMinFutureDays, kMaxFutureDays)));
    }
}
void ApplyFutureGuard(RunRequest& request, const OptionValue& value) {
    // Any --ignore-future turns the guard on with the given day count, overriding a settings file
    // that had it off.
    request.option.IgnoreFutureDates = true;
    request.option.FutureDateDays = static_cast<std::int32_t>(value.number);
}

// The photo step itself, with its threshold from --exif, the settings file or the default.
void ApplyMediaDates(RunRequest& request, const OptionValue&) {
    // --media-dates alone also turns the photo step on, and StampExifSeconds is left as it stands.
    request.option.StampExifFile = true;
    request.option.StampMediaFile = true;
}

// The upper bound of --jobs, used as that row's max.
constexpr std::int64_t kMaxJobs = 256;

// In DateRule's order.
constexpr std::array<std::string_view, 3> kRuleWords{"keep", "newest", "oldest"};
// In ResultsFormat's order, after ByFileName.
constexpr std::array<std::string_view, 3> kFormatWords{"tsv", "csv", "jsonl"};
// --completion stores value.text, the word itself, so no enum depends on this order.
constexpr std::array<std::string_view, 3> kShellWords{"bash", "zsh", "fish"};

void ChooseFormat(CommandChoices& command, const OptionValue& value) {
    // value.number is the word's position in kFormatWords; adding one skips ByFileName, so "tsv"
    // (0) becomes the first enumerator after it and "jsonl" (2) the third.
    command.format = static_cast<ResultsFormat>(value.number + 1);
}

// In the order of the settings file's keys; options the file does not keep follow.
const std::array kTable{
    OptionRow{.settingsKey = "root", .read = ReadRoot, .write = WriteRoot},
    OptionRow{.settingsKey = "SelectedFolder", .read = ReadSelectedFolder, .write = WriteSelectedFolder},
    OptionRow{.settingsKey = "FolderListItems", .read = ReadFolderList, .write = WriteFolderList},
    OptionRow{.flag = "--include-special",
              .settingsKey = "IgnoreSpecialFile",
              .switchOff = "/e-",
              .field = &TQuivetOption::IgnoreSpecialFile,
              .fieldDefault = true,
              .fieldOn = false,
              .helpRank = 40,
              .helpEnglish = "count hidden files and thumbs.db too (skipped by default)",
              .helpJapanese = "隠しファイルと thumbs.db も数えます (既定では飛ばします)"},
    OptionRow{.flag = "--last-write",
              .argument = OptionArgument::Inline,
              .kind = OptionValueKind::Rule,
              .words = kRuleWords,
              .settingsKey = "StampNewUpdate",
              .switchOn = "/n+",
              .switchOff = "/n-",
              .helpRank = 20,
              .helpName = "--last-write=RULE",
              .helpEnglish = "newest (default), oldest or keep",
              .helpJapanese = "更新日時: newest (最新、既定)、oldest (最も古い)、keep (そのまま)",
              .applyToRun = ApplyLastWriteRule,
              .read = ReadLastWriteRule,
              .write = WriteLastWriteRule},
    OptionRow{.flag = "--creation",
              .argument = OptionArgument::Inline,
              .kind = OptionValueKind::Rule,
              .words = kRuleWords,
              .settingsKey = "StampNewCreate",
              .switchOn = "/c+",
              .switchOff = "/c-",
              .helpRank = 30,
              .helpName = "--creation=RULE",
              .helpEnglish = "oldest (default), newest or keep (cannot be written on Linux)",
              .helpJapanese = "作成日時: oldest (既定)、newest、keep (Linux では書き込めません)",
              .applyToRun = ApplyCreationRule,
              .read = ReadCreationRule,
              .write = WriteCreationRule},
    OptionRow{.flag = "--archives",
              .settingsKey = "StampZipLzh",
              .switchOn = "/z+",
              .switchOff = "/z-",
              .field = &TQuivetOption::StampZipLzh,
              .helpRank = 150,
              .helpEnglish = "give .zip and .lzh archives the date of their newest/oldest entry",
              .helpJapanese = ".zip と .lzh に、中の最新 (最も古い) 項目の日時を与えます"},
    OptionRow{.flag = "--no-descend",
              .settingsKey = "IgnoreSubFile",
              .switchOn = "k+",
              .field = &TQuivetOption::IgnoreSubFile,
              .helpRank = 50,
              .helpEnglish = "do not look below sub-folders: they count with their own times",
              .helpJapanese = "サブフォルダの下位を参照しません: サブフォルダは自身の日時で数えます"},
    OptionRow{.flag = "--no-subfolders",
              .settingsKey = "IgnoreSubFolder",
              .switchOn = "b+",
              .field = &TQuivetOption::IgnoreSubFolder,
              .helpRank = 60,
              .helpEnglish = "do not look at sub-folders at all",
              .helpJapanese = "サブフォルダを参照しません"},
    OptionRow{.settingsKey = "ClipLogList", .field = &TQuivetOption::ClipLogList},
    OptionRow{.settingsKey = "SaveLogFile", .field = &TQuivetOption::SaveLogFile},
    OptionRow{.settingsKey = "LogFileName", .read = ReadLogFileName, .write = WriteLogFileName},
    OptionRow{.flag = "--name-dates",
              .settingsKey = "StampDateFile",
              .field = &TQuivetOption::StampDateFile,
              .helpRank = 120,
              .helpEnglish = "give files the date their name starts with (20210304_123456.jpg)",
              .helpJapanese = "名前が日時で始まるファイル (20210304_123456.jpg) にその日時を与えます"},
    OptionRow{.flag = "--empty-folders",
              .argument = OptionArgument::Optional,
              .kind = OptionValueKind::Day,
              .fallback = "1980/01/01",
              .settingsKey = "StampEmptyFolder",
              .helpRank = 90,
              .helpName = "--empty-folders[=DATE]",
              .helpEnglish = "give empty folders DATE (yyyy/MM/dd, default 1980/01/01)",
              .helpJapanese = "空のフォルダに DATE (yyyy/MM/dd、既定 1980/01/01) を設定します",
              .applyToRun = ApplyEmptyFolders,
              .read = ReadEmptyFolders,
              .write = WriteEmptyFolders},
    OptionRow{.flag = "--max-size",
              .argument = OptionArgument::Inline,
              .kind = OptionValueKind::Integer,
              .min = INT32_MIN,
              .max = INT32_MAX,
              .settingsKey = "IgnoreFileSize",
              .helpRank = 100,
              .helpName = "--max-size=BYTES",
              .helpEnglish = "leave out files of at most BYTES bytes",
              .helpJapanese = "BYTES バイト以下のファイルを無視します",
              .applyToRun = ApplyMaxSize,
              .read = ReadMaxSize,
              .write = WriteMaxSize},
    OptionRow{.flag = "--exclude",
              .argument = OptionArgument::Inline,
              .kind = OptionValueKind::Pattern,
              .settingsKey = "IgnoreExcludePath",
              .helpRank = 110,
              .helpName = "--exclude=REGEX",
              .helpEnglish = "leave out files whose path matches REGEX (repeatable, PCRE2)",
              .helpJapanese = "パスが REGEX に一致するファイルを無視します (繰り返し可、PCRE2)",
              .applyToRun = ApplyExclusion,
              .read = ReadExclusions,
              .write = WriteExclusions},
    OptionRow{.flag = "--to-root",
              .settingsKey = "UpdateToRoot",
              .switchOn = "r+",
              .field = &TQuivetOption::UpdateToRoot,
              .helpRank = 70,
              .helpEnglish = "carry each folder's date up through its parent folders",
              .helpJapanese = "各フォルダの日時を上位フォルダへ順に伝えます"},
    OptionRow{.flag = "--exif",
              .argument = OptionArgument::Optional,
              .kind = OptionValueKind::Integer,
              .fallback = "2",
              .min = INT32_MIN,
              .max = INT32_MAX,
              .settingsKey = "StampExifFile",
              .helpRank = 130,
              .helpName = "--exif[=SECONDS]",
              .helpEnglish = "give photos their EXIF date when it differs by more than SECONDS (default 2)",
              .helpJapanese = "写真の EXIF の日時が SECONDS 秒 (既定 2) を超えて違うとき、その日時を与えます",
              .applyToRun = ApplyExif,
              .read = ReadExif,
              .write = WriteExif},
    OptionRow{.flag = "--trial",
              .settingsKey = "SimulationMode",
              .helpRank = 10,
              .helpEnglish = "compute and report everything, write nothing",
              .helpJapanese = "試行: すべて計算して報告し、何も書き込みません",
              .applyToRun = ApplyTrial,
              .read = ReadSimulationMode,
              .write = WriteSimulationMode},
    OptionRow{.flag = "--without-files",
              .settingsKey = "StampFolderWithoutFiles",
              .switchOn = "m+",
              .helpRank = 80,
              .helpEnglish = "a folder without dates counts with its own last-write time",
              .helpJapanese = "日時のないフォルダは自身の更新日時で数えます",
              .applyToRun = ApplyWithoutFiles,
              .read = ReadWithoutFiles,
              .write = WriteWithoutFiles},
    OptionRow{.flag = "--ignore-future",
              .argument = OptionArgument::Optional,
              .kind = OptionValueKind::Integer,
              .fallback = "1",
              .min = kMinFutureDays,
              .max = kMaxFutureDays,
              .settingsKey = "IgnoreFutureDates",
              .helpRank = 160,
              .helpName = "--ignore-future[=DAYS]",
              .helpEnglish = "leave out files dated (own time, EXIF, archive entry or name) later than now plus\n"
                             "DAYS (1 to 3650, default 1), so that one wrong clock cannot date every folder above",
              .helpJapanese = "現在から DAYS 日 (1 から 3650、既定 1) より後の日時 (自身、EXIF、圧縮ファイルの\n"
                              "項目、名前) のファイルを無視します: 時計の狂った 1 台が上位のフォルダすべての\n"
                              "日時を決めないように",
              .applyToRun = ApplyFutureGuard,
              .read = ReadFutureGuard,
              .write = WriteFutureGuard},
    // Only when on, so files without it read as before and older readers never meet it.
    OptionRow{.flag = "--media-dates",
              .settingsKey = "StampMediaFile",
              .field = &TQuivetOption::StampMediaFile,
              .helpRank = 140,
              .helpEnglish = "extend --exif to TIFF, RAW, HEIC, PNG, WebP and JPEG XL photos and to MP4, MOV,\n"
                             "AVI and MKV videos",
              .helpJapanese = "--exif を TIFF・RAW・HEIC・PNG・WebP・JPEG XL の写真と MP4・MOV・AVI・MKV の動画\n"
                              "にも広げます",
              .applyToRun = ApplyMediaDates},
    OptionRow{.flag = "--journal",
              .argument = OptionArgument::File,
              .kind = OptionValueKind::Text,
              .helpRank = 170,
              .helpName = "--journal FILE",
              .helpEnglish = "write the run's undo journal to FILE (a new file) instead of\n"
                             "$XDG_DATA_HOME/quivet/journals/ (where the newest 20 are kept)",
              .helpJapanese = "元に戻すための記録を、$XDG_DATA_HOME/quivet/journals/ (最新 20 件を保存) では\n"
                              "なく FILE (新しいファイル) に書きます",
              .applyToRun = [](RunRequest& request, const OptionValue& value) { request.journalFile = value.text; }},
    OptionRow{.flag = "--no-journal",
              .helpRank = 180,
              .helpEnglish = "write no undo journal: the run cannot be undone",
              .helpJapanese = "元に戻すための記録を書きません: その実行は元に戻せません",
              .applyToRun = [](RunRequest& request, const OptionValue&) { request.journal = false; }},
    OptionRow{
        .flag = "--undo",
        .argument = OptionArgument::File,
        .kind = OptionValueKind::Text,
        .helpRank = 190,
        .helpName = "--undo JOURNAL",
        .helpEnglish = "give every item of JOURNAL its old times back, newest first, where it still has the\n"
                       "times that run wrote (others are reported and left alone); with --trial only show it",
        .helpJapanese = "JOURNAL の各項目に、その実行が書いた日時のままなら元の日時を新しい順に戻します\n"
                        "(ほかは報告して残します)。--trial と一緒なら表示だけします",
        .applyToCommand = [](CommandChoices& command, const OptionValue& value) { command.undoJournal = value.text; }},
    OptionRow{
        .flag = "--settings",
        .argument = OptionArgument::File,
        .kind = OptionValueKind::Text,
        .helpRank = 200,
        .helpName = "--settings FILE.fl",
        .helpEnglish = "read an option settings file (its folder list too when its root is the list);\n"
                       "options given here override the file's",
        .helpJapanese = "オプション設定ファイルを読みます (ルートがフォルダリストならそのリストも)。\n"
                        "ここで指定したオプションがファイルより優先されます",
        .applyToCommand = [](CommandChoices& command, const OptionValue& value) { command.settingsFile = value.text; }},
    OptionRow{
        .flag = "--folders",
        .argument = OptionArgument::File,
        .kind = OptionValueKind::Text,
        .helpRank = 210,
        .helpName = "--folders FILE.fl",
        .helpEnglish = "run over the checked existing folders of a folder list or settings file",
        .helpJapanese = "フォルダリストまたは設定ファイルのチェックされた既存フォルダで実行します",
        .applyToCommand = [](CommandChoices& command, const OptionValue& value) { command.foldersFile = value.text; }},
    OptionRow{.flag = "--write-settings",
              .argument = OptionArgument::File,
              .kind = OptionValueKind::Text,
              .helpRank = 220,
              .helpName = "--write-settings FILE.fl",
              .helpEnglish = "write the options in effect to an option settings file and stop",
              .helpJapanese = "有効なオプションをオプション設定ファイルに書いて終わります",
              .applyToCommand = [](CommandChoices& command,
                                   const OptionValue& value) { command.writeSettingsFile = value.text; }},
    OptionRow{.flag = "--output",
              .alias = "-o",
              .argument = OptionArgument::File,
              .kind = OptionValueKind::Text,
              .helpRank = 230,
              .helpName = "--output=FILE",
              .helpEnglish = "write the results to FILE (CSV when it ends in .csv, else TSV; UTF-8 with BOM);\n"
                             "without it the results go to standard output as TSV\n"
                             "(\"-\" for standard output); a device or FIFO is written in place",
              .helpJapanese = "結果を FILE に書きます (.csv で終われば CSV、ほかは TSV。BOM 付き UTF-8)。\n"
                              "指定しなければ結果は TSV で標準出力に出ます\n"
                              "(\"-\" は標準出力)。デバイスや FIFO にはその場で書きます",
              .applyToRun = [](RunRequest& request, const OptionValue& value) { request.outputFile = value.text; }},
    OptionRow{.flag = "--format",
              .argument = OptionArgument::Inline,
              .kind = OptionValueKind::Word,
              .words = kFormatWords,
              .helpRank = 235,
              .helpName = "--format=FORMAT",
              .helpEnglish = "tsv, csv or jsonl (JSON Lines: one object per row, ISO 8601 times with the local\n"
                             "offset): what goes to standard output or --output instead of the format its name\n"
                             "chooses",
              .helpJapanese = "tsv、csv、jsonl (JSON Lines: 1 行に 1 つのオブジェクト、時刻は地域の時差付きの\n"
                              "ISO 8601): 標準出力や --output に書く形式を、名前で決まる形式に代えて選びます",
              .applyToCommand = ChooseFormat},
    OptionRow{.flag = "--no-wait",
              .helpRank = 240,
              .helpEnglish = "exit at once (status 2) when another run is dating one of the trees, instead of\n"
                             "waiting for it to end",
              .helpJapanese = "別の実行がツリーの日時を設定中なら、終わるのを待たずにすぐ終了します (ステータス 2)",
              .applyToRun = [](RunRequest& request, const OptionValue&) { request.waitForBusyTrees = false; }},
    OptionRow{.flag = "--jobs",
              .argument = OptionArgument::Inline,
              .kind = OptionValueKind::Integer,
              .min = 1,
              .max = kMaxJobs,
              .helpRank = 250,
              .helpName = "--jobs=N",
              .helpEnglish = "open and list up to N folders at once ahead of the scan, and in a real run write\n"
                             "up to N folders' times at once (1 to 256; default: 32 on network and FUSE file\n"
                             "systems, 1 on local disks); the results are the same",
              .helpJapanese =
                  "スキャンに先立って最大 N 個のフォルダを同時に開いて一覧を読み、実際の実行では最大 N 個の\n"
                  "フォルダの日時を同時に書き込みます (1 から 256。既定: ネットワークと FUSE のファイル\n"
                  "システムで 32、ローカルディスクで 1)。結果は同じです",
              .applyToRun = [](RunRequest& request,
                               const OptionValue& value) { request.jobs = static_cast<unsigned>(value.number); }},
    OptionRow{.flag = "--progress",
              .helpRank = 260,
              .helpName = "--progress, --no-progress",
              .helpEnglish = "a live progress line on standard error (default: when it is a terminal)",
              .helpJapanese = "標準エラーに進み具合の行を表示します (既定: 端末のとき)",
              .applyToCommand = [](CommandChoices& command, const OptionValue&) { command.progress = true; }},
    OptionRow{.flag = "--no-progress",
              .applyToCommand = [](CommandChoices& command, const OptionValue&) { command.progress = false; }},
    OptionRow{.flag = "--quiet",
              .alias = "-q",
              .helpRank = 265,
              .helpName = "--quiet, -q",
              .helpEnglish = "show only failures and the summary: standard output gets only the rows not\n"
                             "stamped, standard error no progress line and no notices",
              .helpJapanese = "失敗と集計だけを表示します: 標準出力には設定できなかった行だけ、標準エラーには\n"
                              "進み具合の行もお知らせも出しません",
              .applyToCommand = [](CommandChoices& command, const OptionValue&) { command.quiet = true; }},
    OptionRow{.flag = "--inspect",
              .helpRank = 270,
              .helpEnglish = "print the dates each FILE carries (EXIF, archive entries, name) and change nothing",
              .helpJapanese = "各 FILE が持つ日時 (EXIF、圧縮ファイルの項目、名前) を表示し、何も変えません",
              .applyToCommand = [](CommandChoices& command, const OptionValue&) { command.inspect = true; }},
    OptionRow{
        .flag = "--completion",
        .argument = OptionArgument::Inline,
        .kind = OptionValueKind::Word,
        .words = kShellWords,
        .helpRank = 275,
        .helpName = "--completion=SHELL",
        .helpEnglish = "print the completion script for bash, zsh or fish (the package installs them)",
        .helpJapanese = "bash、zsh、fish の補完スクリプトを表示します (パッケージが導入します)",
        .applyToCommand = [](CommandChoices& command, const OptionValue& value) { command.completion = value.text; }},
    OptionRow{.flag = "--help",
              .alias = "-h",
              .argument = OptionArgument::Ignored,
              .helpRank = 280,
              .helpName = "--help, --version",
              .applyToCommand = [](CommandChoices& command, const OptionValue&) { command.help = true; }},
    OptionRow{.flag = "--version",
              .argument = OptionArgument::Ignored,
              .applyToCommand = [](CommandChoices& command, const OptionValue&) { command.version = true; }},
};

} // namespace

std::span<const OptionRow> OptionTable() {
    // The table is static and lives for the whole run, so this span and any row pointer taken from
    // it stay valid.
    return kTable;
}

const OptionRow* FindOption(std::string_view flag) {
    for (const OptionRow& row : kTable) {
        // An empty flag matches nothing; without that check it would equal the empty flag of the
        // settings-only rows, "root" first, or any row's empty alias.
        if (!flag.empty() && (row.flag == flag || row.alias == flag)) {
            return &row;
        }
    }
    return nullptr;
}

// Joins a row's words with single spaces, e.g. "keep newest oldest" for the rule rows; a row
// without words gives an empty string.
std::string OptionWords(const OptionRow& row) {
    std::string words;
    for (const std::string_view word : row.words) {
        words += (words.empty() ? "" : " ") + std::string(word);
    }
    return words;
}

void ReadStoredOptions(const OptionKeyReader& reader, TQuivetOption& option) {
    // Rows are read in table order, and a read callback takes precedence. Otherwise a field row
    // that the file keeps reads its key as a flag, using fieldDefault when the key is absent; e.g.
    // an absent IgnoreSpecialFile reads as true. Rows with neither, such as --journal, are
    // skipped.
    for (const OptionRow& row : kTable) {
        if (row.read != nullptr) {
            row.read(row, reader, option);
        } else if (row.field != nullptr && row.IsStored()) {
            option.*row.field = reader.Flag(row.settingsKey, row.fieldDefault);
        }
    }
}

void WriteStoredOptions(OptionKeyWriter& writer, const TQuivetOption& option) {
    // Both free texts are checked before the loop, so an exception leaves the writer with no key
    // from this option set.
    RequireSingleLine("SelectedFolder", option.SelectedFolder);
    RequireSingleLine("LogFileName", option.LogFileName);
    for (const OptionRow& row : kTable) {
        if (row.write != nullptr) {
            row.write(row, writer, option);
        } else if (row.field != nullptr && row.IsStored() && option.*row.field != row.fieldDefault) {
            writer.Set(row.settingsKey, option.*row.field ? "1" : "0");
        }
    }
}

void ApplyRunOption(const OptionRow& row, const OptionValue& value, RunRequest& request) {
    // A row's applyToRun takes precedence. Otherwise a field row sets its field to fieldOn, e.g.
    // --include-special sets IgnoreSpecialFile to false. Command rows, which have neither, change
    // nothing here.
    if (row.applyToRun != nullptr) {
        row.applyToRun(request, value);
    } else if (row.field != nullptr) {
        request.option.*row.field = row.fieldOn;
    }
}

namespace {

// The column where every description starts; continuation lines are indented to it.
constexpr std::size_t kHelpColumn = 28; // where the descriptions start

void AppendHelpLines(std::string& help, const OptionRow& row, std::string_view text) {
    // Uses helpName when set, else the flag: "  --trial" is nine characters and gets nineteen
    // spaces of padding to reach column 28.
    std::string line = "  " + std::string(row.helpName.empty() ? row.flag : row.helpName);
    if (!text.empty()) {
        // A name at or past the column gets a single space instead. A row with no text gets no
        // padding at all, as with the --help line, which shows only "--help, --version".
        line.append(line.size() < kHelpColumn ? kHelpColumn - line.size() : 1, ' ');
    }
    std::size_t start = 0;
    while (true) {
        // Each line break in the text starts a new output line: the first line carries the name,
        // and later ones start with 28 spaces.
        const std::size_t end = text.find('\n', start);
        help += line;
        help.append(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        help += '\n';
        if (end == std::string_view::npos) {
            return;
        }
        start = end + 1;
        line.assign(kHelpColumn, ' ');
    }
}

} // namespace

std::string OptionHelp(bool japanese) {
    // Rows with helpRank 0 stay out of the help: --no-progress, --version and the settings-only
    // rows.
    std::vector<const OptionRow*> shown;
    for (const OptionRow& row : kTable) {
        if (row.helpRank != 0) {
            shown.push_back(&row);
        }
    }
    // Every rank in the table is different, so the order is fixed even though std::sort is not
    // stable: --trial (10) comes first and --help (280) last.
    std::sort(shown.begin(), shown.end(),
              [](const OptionRow* a, const OptionRow* b) { return a->helpRank < b->helpRank; });
    std::string help;
    for (const OptionRow* row : shown) {
        // The flag picks one text per row; the names and the layout are the same in both
        // languages.
        AppendHelpLines(help, *row, japanese ? row->helpJapanese : row->helpEnglish);
    }
    return help;
}

} // namespace quivet
