#include "cli/cli_options.h"
#include "cli/cli_messages.h"

#include "engine/path_exclusion.h"
#include "vocabulary/text_lines.h"

#include <charconv>

namespace quivet::cli {
namespace {

DateRule ParseRule(const std::string& option, const std::string& value) {
    if (value == "newest") {
        return DateRule::Newest;
    }
    if (value == "oldest") {
        return DateRule::Oldest;
    }
    if (value == "keep") {
        return DateRule::Keep;
    }
    throw UsageError(Say("%1: expected newest, oldest or keep, not \"%2\"", {option, value}));
}

std::int64_t ParseInteger(const std::string& option, const std::string& value, std::int64_t min, std::int64_t max) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < min || number > max) {
        throw UsageError(Say("%1: expected a whole number from %2 to %3, not \"%4\"",
                             {option, std::to_string(min), std::to_string(max), value}));
    }
    return number;
}

TDateTime ParseDay(const std::string& option, const std::string& value) {
    DateTimeFields f;
    if (value.size() == 10 && value[4] == '/' && value[7] == '/') {
        f.year = static_cast<int>(ParseInteger(option, value.substr(0, 4), 1, 9999));
        f.month = static_cast<int>(ParseInteger(option, value.substr(5, 2), 1, 12));
        f.day = static_cast<int>(ParseInteger(option, value.substr(8, 2), 1, 31));
        if (const auto date = EncodeDateTime(f)) {
            return *date;
        }
    }
    throw UsageError(Say("%1: expected a date as yyyy/MM/dd, not \"%2\"", {option, value}));
}

// A date to be written as given: only what every file system the program touches can hold.
TDateTime ParseGivenDay(const std::string& option, const std::string& value) {
    const TDateTime day = ParseDay(option, value);
    if (!IsGivenDateInRange(day)) {
        throw UsageError(
            Say("%1: %2 is outside 1980/01/01 to 2107/12/31, the dates file systems can hold", {option, value}));
    }
    return day;
}

void CheckPattern(const std::string& pattern) {
    const CompiledPattern compiled(pattern);
    if (!compiled.IsValid()) {
        throw UsageError(Say("--exclude: invalid pattern \"%1\" at offset %2: %3",
                             {pattern, std::to_string(compiled.ErrorOffset()), compiled.Error()}));
    }
}

constexpr std::int64_t kMaxJobs = 256;

// Splits "--name=value"; `value` is empty and `hasValue` false for "--name".
struct Option {
    std::string name;
    std::string value;
    bool hasValue = false;
};

Option Split(const std::string& arg) {
    const auto eq = arg.find('=');
    if (eq == std::string::npos) {
        return {arg, {}, false};
    }
    return {arg.substr(0, eq), arg.substr(eq + 1), true};
}

} // namespace

CliOptions ParseCliOptions(const std::vector<std::string>& args) {
    CliOptions cli;
    bool onlyPaths = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyPaths || arg.empty() || arg[0] != '-' || arg == "-") {
            cli.paths.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPaths = true;
            continue;
        }
        const Option o = Split(arg);
        // Options that take a file name accept it after "=" or as the next argument.
        const auto fileValue = [&]() -> std::string {
            if (o.hasValue) {
                return o.value;
            }
            if (i + 1 >= args.size()) {
                throw UsageError(Say("%1: a file name is missing", {o.name}));
            }
            return args[++i];
        };
        const auto noValue = [&] {
            if (o.hasValue) {
                throw UsageError(Say("%1 takes no value", {o.name}));
            }
        };
        if (o.name == "--help" || o.name == "-h") {
            cli.help = true;
        } else if (o.name == "--version") {
            cli.version = true;
        } else if (o.name == "--inspect") {
            noValue(), cli.inspect = true;
        } else if (o.name == "--trial") {
            noValue(), cli.trial = true;
        } else if (o.name == "--last-write") {
            cli.lastWrite = ParseRule(o.name, o.value);
        } else if (o.name == "--creation") {
            cli.creation = ParseRule(o.name, o.value);
        } else if (o.name == "--include-special") {
            noValue(), cli.includeSpecial = true;
        } else if (o.name == "--no-descend") {
            noValue(), cli.noDescend = true;
        } else if (o.name == "--no-subfolders") {
            noValue(), cli.noSubfolders = true;
        } else if (o.name == "--to-root") {
            noValue(), cli.toRoot = true;
        } else if (o.name == "--without-files") {
            noValue(), cli.withoutFiles = true;
        } else if (o.name == "--empty-folders") {
            cli.emptyFolders = o.hasValue ? ParseGivenDay(o.name, o.value) : kDefaultEmptyFolderTime;
        } else if (o.name == "--max-size") {
            cli.maxSize = static_cast<std::int32_t>(ParseInteger(o.name, o.value, INT32_MIN, INT32_MAX));
        } else if (o.name == "--exclude") {
            CheckPattern(o.value);
            cli.excludes.push_back(o.value);
        } else if (o.name == "--name-dates") {
            noValue(), cli.nameDates = true;
        } else if (o.name == "--exif") {
            cli.exifSeconds =
                o.hasValue ? static_cast<std::int32_t>(ParseInteger(o.name, o.value, INT32_MIN, INT32_MAX)) : 2;
        } else if (o.name == "--media-dates") {
            noValue(), cli.mediaDates = true;
        } else if (o.name == "--ignore-future") {
            cli.ignoreFutureDays =
                o.hasValue ? static_cast<std::int32_t>(ParseInteger(o.name, o.value, kMinFutureDays, kMaxFutureDays))
                           : kDefaultFutureDays;
        } else if (o.name == "--journal") {
            cli.journalFile = fileValue();
        } else if (o.name == "--no-journal") {
            noValue(), cli.noJournal = true;
        } else if (o.name == "--undo") {
            cli.undoJournal = fileValue();
        } else if (o.name == "--archives") {
            noValue(), cli.archives = true;
        } else if (o.name == "--output" || o.name == "-o") {
            cli.outputFile = fileValue();
        } else if (o.name == "--no-wait") {
            noValue(), cli.noWait = true;
        } else if (o.name == "--jobs") {
            cli.jobs = static_cast<unsigned>(ParseInteger(o.name, o.value, 1, kMaxJobs));
        } else if (o.name == "--progress") {
            noValue(), cli.progress = true;
        } else if (o.name == "--no-progress") {
            noValue(), cli.progress = false;
        } else if (o.name == "--settings") {
            cli.settingsFile = fileValue();
        } else if (o.name == "--folders") {
            cli.foldersFile = fileValue();
        } else if (o.name == "--write-settings") {
            cli.writeSettingsFile = fileValue();
        } else {
            throw UsageError(Say("unknown option %1", {o.name}));
        }
    }
    return cli;
}

TQuivetOption ApplyCliOptions(const CliOptions& cli, TQuivetOption option) {
    if (cli.lastWrite) {
        option.StampNewUpdate = *cli.lastWrite == DateRule::Newest;
        option.StampOldUpdate = *cli.lastWrite == DateRule::Oldest;
    }
    if (cli.creation) {
        option.StampNewCreate = *cli.creation == DateRule::Newest;
        option.StampOldCreate = *cli.creation == DateRule::Oldest;
    }
    if (cli.trial) {
        option.SimulationMode = 1;
    }
    if (cli.includeSpecial) {
        option.IgnoreSpecialFile = false;
    }
    if (cli.noDescend) {
        option.IgnoreSubFile = true;
    }
    if (cli.noSubfolders) {
        option.IgnoreSubFolder = true;
    }
    if (cli.toRoot) {
        option.UpdateToRoot = true;
    }
    if (cli.withoutFiles) {
        option.StampWithoutFiles = 1;
    }
    if (cli.emptyFolders) {
        option.StampEmptyFolder = true;
        option.EmptyFolderTime = *cli.emptyFolders;
    }
    if (cli.maxSize) {
        option.IgnoreFileSize = true;
        option.FileSizeBytes = *cli.maxSize;
    }
    if (!cli.excludes.empty()) {
        // Patterns given here replace the file's: the run uses exactly what the command line names.
        option.IgnoreExcludePath = true;
        option.ExcludePathItems.clear();
        for (const std::string& pattern : cli.excludes) {
            option.ExcludePathItems += pattern + "\r\n";
        }
    }
    if (cli.nameDates) {
        option.StampDateFile = true;
    }
    if (cli.exifSeconds) {
        option.StampExifFile = true;
        option.StampExifSeconds = *cli.exifSeconds;
    }
    if (cli.mediaDates) {
        // The photo step itself, with its threshold from --exif, the settings file or the default.
        option.StampExifFile = true;
        option.StampMediaFile = true;
    }
    if (cli.archives) {
        option.StampZipLzh = true;
    }
    if (cli.ignoreFutureDays) {
        option.IgnoreFutureDates = true;
        option.FutureDateDays = *cli.ignoreFutureDays;
    }
    return option;
}

std::string UsageText() {
    if (MessageLanguage() == InterfaceLanguage::Japanese) {
        return R"(使い方: quivet-cli [オプション] フォルダ...
        quivet-cli --inspect ファイル...
        quivet-cli --write-settings ファイル.fl [オプション]
        quivet-cli --undo 記録 [--trial] [--output=ファイル]

各フォルダ以下のツリーのフォルダの日時を、その中のファイルから設定します。

  --trial                   試行: すべて計算して報告し、何も書き込みません
  --last-write=RULE         更新日時: newest (最新、既定)、oldest (最も古い)、keep (そのまま)
  --creation=RULE           作成日時: oldest (既定)、newest、keep (Linux では書き込めません)
  --include-special         隠しファイルと thumbs.db も数えます (既定では飛ばします)
  --no-descend              サブフォルダの下位を参照しません: サブフォルダは自身の日時で数えます
  --no-subfolders           サブフォルダを参照しません
  --to-root                 各フォルダの日時を上位フォルダへ順に伝えます
  --without-files           日時のないフォルダは自身の更新日時で数えます
  --empty-folders[=DATE]    空のフォルダに DATE (yyyy/MM/dd、既定 1980/01/01) を設定します
  --max-size=BYTES          BYTES バイト以下のファイルを無視します
  --exclude=REGEX           パスが REGEX に一致するファイルを無視します (繰り返し可、PCRE2)
  --name-dates              名前が日時で始まるファイル (20210304_123456.jpg) にその日時を与えます
  --exif[=SECONDS]          写真の EXIF の日時が SECONDS 秒 (既定 2) を超えて違うとき、その日時を与えます
  --media-dates             --exif を TIFF・RAW・HEIC・PNG・WebP・JPEG XL の写真と MP4・MOV・AVI・MKV の動画
                            にも広げます
  --archives                .zip と .lzh に、中の最新 (最も古い) 項目の日時を与えます
  --ignore-future[=DAYS]    現在から DAYS 日 (1 から 3650、既定 1) より後の日時 (自身、EXIF、圧縮ファイルの
                            項目、名前) のファイルを無視します: 時計の狂った 1 台が上位のフォルダすべての
                            日時を決めないように
  --journal FILE            元に戻すための記録を、$XDG_DATA_HOME/quivet/journals/ (最新 20 件を保存) では
                            なく FILE (新しいファイル) に書きます
  --no-journal              元に戻すための記録を書きません: その実行は元に戻せません
  --undo JOURNAL            JOURNAL の各項目に、その実行が書いた日時のままなら元の日時を新しい順に戻します
                            (ほかは報告して残します)。--trial と一緒なら表示だけします
  --settings FILE.fl        オプション設定ファイルを読みます (ルートがフォルダリストならそのリストも)。
                            ここで指定したオプションがファイルより優先されます
  --folders FILE.fl         フォルダリストまたは設定ファイルのチェックされた既存フォルダで実行します
  --write-settings FILE.fl  有効なオプションをオプション設定ファイルに書いて終わります
  --output=FILE             結果を FILE に書きます (.csv で終われば CSV、ほかは TSV。BOM 付き UTF-8)。
                            指定しなければ結果は TSV で標準出力に出ます
                            ("-" は標準出力)。デバイスや FIFO にはその場で書きます
  --no-wait                 別の実行がツリーの日時を設定中なら、終わるのを待たずにすぐ終了します (ステータス 2)
  --jobs=N                  スキャンに先立って最大 N 個のフォルダを同時に開いて一覧を読みます (1 から 256。
                            既定: ネットワークと FUSE のファイルシステムで 32、ローカルディスクで 1)。結果は同じです
  --progress, --no-progress 標準エラーに進み具合の行を表示します (既定: 端末のとき)
  --inspect                 各 FILE が持つ日時 (EXIF、圧縮ファイルの項目、名前) を表示し、何も変えません
  --help, --version

終了ステータス:
  0    すべての項目を設定したか、無視した
  1    設定できなかった項目か、読めなかったフォルダがある (それぞれ標準エラーで説明します)
  2    使い方の誤り、フォルダがない、または (--no-wait で) ツリーが別の実行中。何も書いていません
  3    結果を書き終えられなかった
       (元に戻すための記録を書けない実行は、次の書き込みの前に止まり、ステータス 1 になります)
  130  Ctrl+C (SIGINT) で中止、143 は SIGTERM で中止: ここまでの結果は書き出してあります
)";
    }
    return R"(usage: quivet-cli [options] FOLDER...
       quivet-cli --inspect FILE...
       quivet-cli --write-settings FILE.fl [options]
       quivet-cli --undo JOURNAL [--trial] [--output=FILE]

Dates every folder of each FOLDER tree from the files beneath it.

  --trial                   compute and report everything, write nothing
  --last-write=RULE         newest (default), oldest or keep
  --creation=RULE           oldest (default), newest or keep (cannot be written on Linux)
  --include-special         count hidden files and thumbs.db too (skipped by default)
  --no-descend              do not look below sub-folders: they count with their own times
  --no-subfolders           do not look at sub-folders at all
  --to-root                 carry each folder's date up through its parent folders
  --without-files           a folder without dates counts with its own last-write time
  --empty-folders[=DATE]    give empty folders DATE (yyyy/MM/dd, default 1980/01/01)
  --max-size=BYTES          leave out files of at most BYTES bytes
  --exclude=REGEX           leave out files whose path matches REGEX (repeatable, PCRE2)
  --name-dates              give files the date their name starts with (20210304_123456.jpg)
  --exif[=SECONDS]          give photos their EXIF date when it differs by more than SECONDS (default 2)
  --media-dates             extend --exif to TIFF, RAW, HEIC, PNG, WebP and JPEG XL photos and to MP4, MOV,
                            AVI and MKV videos
  --archives                give .zip and .lzh archives the date of their newest/oldest entry
  --ignore-future[=DAYS]    leave out files dated (own time, EXIF, archive entry or name) later than now plus
                            DAYS (1 to 3650, default 1), so that one wrong clock cannot date every folder above
  --journal FILE            write the run's undo journal to FILE (a new file) instead of
                            $XDG_DATA_HOME/quivet/journals/ (where the newest 20 are kept)
  --no-journal              write no undo journal: the run cannot be undone
  --undo JOURNAL            give every item of JOURNAL its old times back, newest first, where it still has the
                            times that run wrote (others are reported and left alone); with --trial only show it
  --settings FILE.fl        read an option settings file (its folder list too when its root is the list);
                            options given here override the file's
  --folders FILE.fl         run over the checked existing folders of a folder list or settings file
  --write-settings FILE.fl  write the options in effect to an option settings file and stop
  --output=FILE             write the results to FILE (CSV when it ends in .csv, else TSV; UTF-8 with BOM);
                            without it the results go to standard output as TSV
                            ("-" for standard output); a device or FIFO is written in place
  --no-wait                 exit at once (status 2) when another run is dating one of the trees, instead of
                            waiting for it to end
  --jobs=N                  open and list up to N folders at once ahead of the scan (1 to 256; default: 32 on
                            network and FUSE file systems, 1 on local disks); the results are the same
  --progress, --no-progress a live progress line on standard error (default: when it is a terminal)
  --inspect                 print the dates each FILE carries (EXIF, archive entries, name) and change nothing
  --help, --version

Exit status:
  0    every item stamped or left out
  1    some item not stamped or some folder not read (each one explained on standard error)
  2    usage error, missing folder, or (with --no-wait) a tree busy with another run; nothing was written
  3    the results could not be written completely
       (a run whose undo journal cannot be written stops before its next write, with status 1)
  130  stopped by Ctrl+C (SIGINT), 143 stopped by SIGTERM: the results so far are written
)";
}

} // namespace quivet::cli
