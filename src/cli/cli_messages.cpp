/*
 * Translates and fills in the program's messages. Say looks its English text up in a fixed table
 * of Japanese pairs when the shared language setting is Japanese, and falls back to the English
 * text when no pair matches; it then replaces each %1 to %9 with the matching value. The language
 * is held in one atomic, so SetMessageLanguage affects every later Say call, while messages
 * already formatted keep their language. FailureText builds on Say, using the failure's English
 * format as the lookup key.
 */
#include "cli/cli_messages.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace quivet::cli {
namespace {

// Atomic so that setting the language and reading it from different threads do not race; English
// until SetMessageLanguage is called.
std::atomic<InterfaceLanguage> language{InterfaceLanguage::English};

using Translation = std::pair<std::string_view, std::string_view>;

// Each key must match the English text given to Say byte for byte, placeholders included; a text
// missing here or spelled differently is shown in English. A translation keeps the same %N numbers
// but may place them in another order, as the "restored %1" entry does by putting %4 first.
constexpr std::array kJapanese = {
    Translation{"folder not found: %1", "フォルダが見つかりません: %1"},
    Translation{"%1: not a folder", "%1: フォルダではありません"},
    Translation{"%1: %2, skipped", "%1: %2。飛ばします"},
    Translation{"the date for empty folders (%1) is outside 1980/01/01 to 2107/12/31, the dates file systems can hold",
                "空のフォルダの日時 (%1) が、ファイルシステムに書ける 1980/01/01 から 2107/12/31 の外にあります"},
    Translation{"cannot finish the undo journal: %1", "元に戻すための記録を書き終えられません: %1"},
    Translation{"stopped; the results so far are written", "中止しました。ここまでの結果は書き出しました。"},
    Translation{"the run ended early: %1", "実行が途中で終わりました: %1"},
    Translation{"some names are not valid UTF-8: in the results each such byte is shown as U+FFFD",
                "UTF-8 として正しくない名前があります: 結果では、そのバイトを 1 つずつ U+FFFD で表しています"},
    Translation{"--inspect needs at least one file", "--inspect にはファイルを 1 つ以上指定してください"},
    Translation{"--journal and --no-journal exclude each other", "--journal と --no-journal は同時に指定できません"},
    Translation{"no folder to date: give one or more folders, or --folders/--settings with a list",
                "日時を設定するフォルダがありません: フォルダを 1 つ以上指定するか、--folders/--settings でリストを"
                "指定してください"},
    Translation{"(quivet-cli --help shows the usage)", "(使い方は quivet-cli --help で表示されます)"},
    Translation{"%1: expected newest, oldest or keep, not \"%2\"",
                "%1: newest、oldest、keep のどれかを指定してください (\"%2\" は使えません)"},
    Translation{"%1: expected one of %2, not \"%3\"", "%1: %2 のどれかを指定してください (\"%3\" は使えません)"},
    Translation{"%1 folders and %2 files dated, %3 unchanged, %4 left out, %5 not stamped, in %6 s",
                "フォルダ %1 個とファイル %2 個の日時を設定、変更なし %3、無視 %4、設定できず %5 (%6 秒)"},
    Translation{"trial run: %1 folders and %2 files would be dated, %3 unchanged, %4 left out, %5 not stamped, in %6 s",
                "試行: フォルダ %1 個とファイル %2 個の日時を設定予定、変更なし %3、無視 %4、設定できず %5 (%6 秒)"},
    Translation{"%1: expected a whole number from %2 to %3, not \"%4\"",
                "%1: %2 から %3 までの整数を指定してください (\"%4\" は使えません)"},
    Translation{"%1: expected a date as yyyy/MM/dd, not \"%2\"",
                "%1: 日付を yyyy/MM/dd の形で指定してください (\"%2\" は使えません)"},
    Translation{"%1: %2 is outside 1980/01/01 to 2107/12/31, the dates file systems can hold",
                "%1: %2 は、ファイルシステムに書ける 1980/01/01 から 2107/12/31 の外にあります"},
    Translation{"--exclude: invalid pattern \"%1\" at offset %2: %3",
                "--exclude: 正規表現 \"%1\" は使えません (%2 バイト目): %3"},
    Translation{"%1: a file name is missing", "%1: ファイル名がありません"},
    Translation{"%1 takes no value", "%1 には値を付けられません"},
    Translation{"unknown option %1", "不明なオプションです: %1"},
    Translation{"file not found: %1", "ファイルが見つかりません: %1"},
    Translation{"%1: not a regular file", "%1: 通常のファイルではありません"},
    Translation{"%1: the last line is incomplete (the run was cut off while writing it; its item was not changed)",
                "%1: 最後の行が途中で切れています (書き込み中に実行が断たれました。その項目は変更されていません)"},
    Translation{"%1: the run did not end normally; undoing what it did",
                "%1: 実行が正常に終わっていません。行われた変更を元に戻します"},
    Translation{"restored %1, kept %2, failed %3 of %4 items", "%4 個のうち 戻した項目 %1、残した項目 %2、失敗 %3"},
    Translation{"would restore %1, kept %2, failed %3 of %4 items", "%4 個のうち 戻す項目 %1、残す項目 %2、失敗 %3"},
    Translation{"not stamped", "設定していません"},
    Translation{"cannot read folder: %1", "フォルダを読めません: %1"},
    Translation{"cannot set times: %1", "日時を設定できません: %1"},
    Translation{"cannot set times: the file system cannot hold the date %1",
                "日時を設定できません: ファイルシステムが %1 という日時を保持できません"},
    Translation{"cannot set times: the undo journal cannot be written: %1",
                "日時を設定できません: 元に戻すための記録を書けません: %1"},
    Translation{"cannot set times: its times cannot be read for the undo journal",
                "日時を設定できません: 元に戻すための記録に今の日時を読めません"},
    Translation{"creation times cannot be set on this file system", "このファイルシステムでは作成日時を設定できません"},
    Translation{"the file system stored another time than was written",
                "ファイルシステムが書き込んだのとは別の日時を保存しました"},
    Translation{"cannot be opened: %1", "開けません: %1"},
    Translation{"its times cannot be read", "日時を読めません"},
    Translation{"its path now passes through a symbolic link: left as it is",
                "パスがシンボリックリンクを通るようになっています: そのまま残します"},
    Translation{"is no longer a folder", "フォルダではなくなっています"},
    Translation{"is no longer a file", "ファイルではなくなっています"},
    Translation{"changed after the run: left as it is", "実行の後に変更されています: そのまま残します"},
};

// A linear search over the table. When nothing is translated, the returned view is the caller's
// own text, so it is valid only as long as that argument; Say uses it at once within the same
// call.
std::string_view Translated(std::string_view text) {
    if (language.load() != InterfaceLanguage::Japanese) {
        return text;
    }
    const auto found =
        std::find_if(kJapanese.begin(), kJapanese.end(), [&](const Translation& entry) { return entry.first == text; });
    return found != kJapanese.end() ? found->second : text;
}

} // namespace

std::string FailureText(const StampFailure& failure) {
    // An empty failure has no reason to fill in, so the plain "not stamped" text is used;
    // otherwise the format for failure.kind receives the reason as %1.
    return failure.empty() ? Say("not stamped") : Say(EnglishFailureFormat(failure.kind), {failure.reason});
}

void SetMessageLanguage(InterfaceLanguage chosen) {
    language.store(chosen);
}

InterfaceLanguage MessageLanguage() {
    return language.load();
}

std::string Say(std::string_view text, std::initializer_list<std::string_view> values) {
    const std::string_view pattern = Translated(text);
    std::string message;
    // Only an estimate: substituted values usually make the message longer than the pattern.
    message.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A '%' is a placeholder only when a digit from 1 to 9 follows and that index exists in
        // values. For example, with two values "%3" and "%0" are copied as written, a trailing '%'
        // stays, and "%10" becomes the first value followed by "0".
        const bool placeholder = pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
                                 pattern[i + 1] <= '9' &&
                                 static_cast<std::size_t>(pattern[i + 1] - '1') < values.size();
        if (placeholder) {
            message += values.begin()[pattern[i + 1] - '1'];
            // Skips the digit that was just consumed along with the '%'.
            ++i;
        } else {
            message += pattern[i];
        }
    }
    return message;
}

} // namespace quivet::cli
