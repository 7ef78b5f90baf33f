/*
 * Tests the translation between option settings text and a TQuivetOption record. ParseOptionFile
 * turns bytes into a record, FormatOptionFile turns a record back into text, and ReadOptionFile
 * and WriteOptionFile add file access, raising runtime_error messages that begin with or contain
 * the path. Table cases compare a parse against ReadDefaults with one lambda's changes applied, or
 * compare formatted text against a fixed header plus the expected option lines. Round trips show
 * which values survive a save: the photo threshold comes back as 2, the time of day is dropped,
 * and list items merged by trimming or letter case become one line.
 */
#include "settings/option_file.h"

#include "fixture_bytes.h"
#include "posix_only.h"
#include "temp_dir.h"
#include "vocabulary/date_time.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace quivet {
namespace {

using test::FixtureBytes;

// Builds a date at midnight by dereferencing the result of EncodeDateTime, so every caller passes
// a day that exists.
TDateTime Day(int year, int month, int day) {
    DateTimeFields fields;
    fields.year = year;
    fields.month = month;
    fields.day = day;
    return *EncodeDateTime(fields);
}

// What a file that sets nothing but "SelectedFolder" reads as: the built-in defaults, with the photo
// threshold 0 because "StampExifFile" is off.
TQuivetOption ReadDefaults() {
    TQuivetOption option;
    option.StampExifSeconds = 0;
    return option;
}

// Reads the file in binary mode, so a byte order mark and each CR LF pair are compared exactly as
// written.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One parse case: name becomes the test's name, text is the file's bytes, and expect turns the
// defaults into the record that the parse must equal.
struct ReadCase {
    const char* name;
    std::string text;
    std::function<void(TQuivetOption&)> expect;
};

class OptionFileRead : public testing::TestWithParam<ReadCase> {};

// Each case starts from ReadDefaults, so its lambda lists only the fields that differ from a file
// that sets nothing.
TEST_P(OptionFileRead, GivesTheRecord) {
    const ReadCase& c = GetParam();
    TQuivetOption expected = ReadDefaults();
    c.expect(expected);
    EXPECT_EQ(ParseOptionFile(c.text), expected) << c.name;
}

// Numbers read as 32-bit signed values, so "0xFFFFFFFF" gives -1 and "2147483648" overflows and
// keeps the default. "0x" alone, or a word such as "no", also keeps the default, while any nonzero
// number turns a flag on. The update and create pairs never both end on: "StampNewUpdate=0" beats
// "StampOldUpdate=1", and both create keys on read as newest only. "StampFolderWithoutFiles=5"
// reads as 1. List lines take their mark from their last two characters, "=1" for a plain item and
// "=0" for an item with a "\b" prefix, and lines ending otherwise are dropped.
const ReadCase kReadCases[] = {
    {"only_selected_folder", "[option]\r\nSelectedFolder=/data\r\n",
     [](TQuivetOption& o) { o.SelectedFolder = "/data"; }},
    {"old_update_alone_reads_as_oldest", "[option]\r\nStampOldUpdate=1\r\n",
     [](TQuivetOption& o) { o.StampNewUpdate = false, o.StampOldUpdate = true; }},
    {"new_update_off_alone_reads_as_neither", "[option]\r\nStampNewUpdate=0\r\n",
     [](TQuivetOption& o) { o.StampNewUpdate = false; }},
    {"new_update_off_wins_over_old_update_on", "[option]\r\nStampNewUpdate=0\r\nStampOldUpdate=1\r\n",
     [](TQuivetOption& o) { o.StampNewUpdate = false; }},
    {"both_create_modes_read_as_newest_only", "[option]\r\nStampNewCreate=1\r\nStampOldCreate=1\r\n",
     [](TQuivetOption& o) { o.StampNewCreate = true, o.StampOldCreate = false; }},
    {"old_create_off_reads_as_neither", "[option]\r\nStampOldCreate=0\r\n",
     [](TQuivetOption& o) { o.StampOldCreate = false; }},
    {"exif_seconds_ignored_without_exif_file", "[option]\r\nStampExifSeconds=9\r\n", [](TQuivetOption&) {}},
    {"exif_seconds_read_with_exif_file", "[option]\r\nStampExifFile=1\r\nStampExifSeconds=9\r\n",
     [](TQuivetOption& o) { o.StampExifFile = true, o.StampExifSeconds = 9; }},
    {"exif_seconds_default_two_with_exif_file", "[option]\r\nStampExifFile=1\r\n",
     [](TQuivetOption& o) { o.StampExifFile = true, o.StampExifSeconds = 2; }},
    {"hexadecimal_number", "[option]\r\nFileSizeBytes=0x10\r\n", [](TQuivetOption& o) { o.FileSizeBytes = 16; }},
    {"hexadecimal_upper_x", "[option]\r\nFileSizeBytes=0X1f\r\n", [](TQuivetOption& o) { o.FileSizeBytes = 31; }},
    {"hexadecimal_above_31_bits_is_negative", "[option]\r\nFileSizeBytes=0xFFFFFFFF\r\n",
     [](TQuivetOption& o) { o.FileSizeBytes = -1; }},
    {"bare_0x_is_no_number", "[option]\r\nFileSizeBytes=0x\r\n", [](TQuivetOption&) {}},
    {"negative_decimal", "[option]\r\nFileSizeBytes=-5\r\n", [](TQuivetOption& o) { o.FileSizeBytes = -5; }},
    {"decimal_overflow_gives_default", "[option]\r\nFileSizeBytes=2147483648\r\n", [](TQuivetOption&) {}},
    {"flag_that_is_no_number_gives_default", "[option]\r\nIgnoreSpecialFile=no\r\n", [](TQuivetOption&) {}},
    {"flag_any_nonzero_number_is_on", "[option]\r\nStampZipLzh=0x2\r\n",
     [](TQuivetOption& o) { o.StampZipLzh = true; }},
    {"lower_case_root_sets_no_root", "[option]\r\nroot=desktop\r\n", [](TQuivetOption& o) { o.IsMyComputer = false; }},
    {"root_folder_list", "[option]\r\nroot=FolderList\r\n",
     [](TQuivetOption& o) { o.IsMyComputer = false, o.IsFolderList = true; }},
    {"keys_and_sections_ignore_case", "[OPTION]\r\nstampziplzh=1\r\n", [](TQuivetOption& o) { o.StampZipLzh = true; }},
    {"blanks_around_key_and_value_trimmed", "[ option ]\r\n  StampZipLzh  =  1  \r\n",
     [](TQuivetOption& o) { o.StampZipLzh = true; }},
    {"first_of_two_keys_wins", "[option]\r\nFileSizeBytes=7\r\nFileSizeBytes=8\r\n",
     [](TQuivetOption& o) { o.FileSizeBytes = 7; }},
    {"second_section_of_same_name_never_found", "[option]\r\nSelectedFolder=/a\r\n[Option]\r\nStampZipLzh=1\r\n",
     [](TQuivetOption& o) { o.SelectedFolder = "/a"; }},
    {"comments_and_lines_before_first_section_skipped",
     "StampZipLzh=1\r\n[option]\r\n;StampDateFile=1\r\nSelectedFolder=/a\r\n",
     [](TQuivetOption& o) { o.SelectedFolder = "/a"; }},
    {"lone_cr_and_lf_end_lines", "[option]\rStampZipLzh=1\nStampDateFile=1\r\n",
     [](TQuivetOption& o) { o.StampZipLzh = true, o.StampDateFile = true; }},
    {"date_without_leading_zeros", "[option]\r\nEmptyFolderTime=2021/3/4\r\n",
     [](TQuivetOption& o) { o.EmptyFolderTime = Day(2021, 3, 4); }},
    {"date_with_a_time_is_no_date", "[option]\r\nEmptyFolderTime=2021/03/04 10:00\r\n", [](TQuivetOption&) {}},
    {"date_that_does_not_exist_gives_default", "[option]\r\nEmptyFolderTime=2021/02/30\r\n", [](TQuivetOption&) {}},
    {"simulation_mode_other_value", "[option]\r\nSimulationMode=2\r\n", [](TQuivetOption& o) { o.SimulationMode = 2; }},
    {"simulation_mode_negative_is_unsigned", "[option]\r\nSimulationMode=-1\r\n",
     [](TQuivetOption& o) { o.SimulationMode = 0xFFFFFFFFu; }},
    {"folder_without_files_holds_one", "[option]\r\nStampFolderWithoutFiles=5\r\n",
     [](TQuivetOption& o) { o.StampWithoutFiles = 1; }},
    {"list_lines_by_their_last_two_characters",
     "[option]\r\nSelectedFolder=\r\n[FolderListItems]\r\n/a=1\r\n/b=0\r\nno equals\r\n/c=2\r\n a = b =1\r\n",
     [](TQuivetOption& o) { o.FolderListItems = "/a\r\n\b/b\r\na=b \r\n"; }},
    {"exclude_patterns_with_their_marks", "[option]\r\nSelectedFolder=\r\n[ExcludePathItems]\r\n\\.tmp$=0\r\n",
     [](TQuivetOption& o) { o.ExcludePathItems = "\b\\.tmp$\r\n"; }},
    {"bad_utf8_in_option_file_read_as_code_page", "[option]\r\nSelectedFolder=/\x8E\xCA\x90\x5E\r\n",
     [](TQuivetOption& o) { o.SelectedFolder = "/写真"; }},
};

// Test names come from each case's name, so names must stay unique and use only letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, OptionFileRead, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Bytes that parse as a plain folder list rather than settings, and the FolderListItems text they
// give.
struct PlainListCase {
    const char* name;
    std::string bytes;
    std::string folderListItems;
};

class OptionFilePlainList : public testing::TestWithParam<PlainListCase> {};

// A plain list always reads as version 110 with the FolderList root chosen, so only the list text
// differs between cases.
TEST_P(OptionFilePlainList, ReadsAsFolderList) {
    const PlainListCase& c = GetParam();
    TQuivetOption expected = ReadDefaults();
    expected.Version = 110;
    expected.IsMyComputer = false;
    expected.IsFolderList = true;
    expected.FolderListItems = c.folderListItems;
    EXPECT_EQ(ParseOptionFile(c.bytes), expected);
}

// An empty file, or an "[option]" section with no keys before a second one, reads as a list. The
// whole text then becomes items, and bare LF line ends come back as CR LF. Both a UTF-16 list with
// a byte order mark and a Shift JIS list without one give the same UTF-8 items.
const PlainListCase kPlainListCases[] = {
    {"only_the_option_header", FixtureBytes("option-header-only-is-plain-list.fl"), "[option]\r\n"},
    {"empty_file", "", ""},
    {"lines_get_cr_lf", "/a\n\b/b", "/a\r\n\b/b\r\n"},
    {"empty_first_option_section_hides_the_second", "[option]\r\n[option]\r\nroot=Desktop\r\n",
     "[option]\r\n[option]\r\nroot=Desktop\r\n"},
    {"utf16_plain_list_by_its_mark", FixtureBytes("plain-list-utf16le-bom.fl"), "/data/写真\r\n\b/data/表示\r\n"},
    {"shift_jis_plain_list", FixtureBytes("plain-list-shift-jis-no-bom.fl"), "/data/写真\r\n\b/data/表示\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, OptionFilePlainList, testing::ValuesIn(kPlainListCases),
                         [](const testing::TestParamInfo<PlainListCase>& info) { return info.param.name; });

// A real settings file that sets only SelectedFolder leaves every other field at its read default.
TEST(OptionFileRead, SelectedFolderOnlyFileGivesTheDefaults) {
    TQuivetOption expected = ReadDefaults();
    expected.SelectedFolder = "/data/写真";
    EXPECT_EQ(ParseOptionFile(FixtureBytes("selected-folder-only-gives-defaults.fl")), expected);
}

// A UTF-16 settings file is read as settings, not as a plain list: it gives version 115 where a
// list gives 110.
TEST(OptionFileRead, Utf16FileIsRecognisedInTheSecondLoad) {
    const TQuivetOption option = ParseOptionFile(FixtureBytes("utf16-option-file-found-in-second-load.fl"));
    EXPECT_EQ(option.Version, 115);
    EXPECT_TRUE(option.IsDesktop);
    EXPECT_EQ(option.SelectedFolder, "/data/写真");
    EXPECT_TRUE(option.StampZipLzh);
}

// The Japanese folder names must arrive whole in both SelectedFolder and the list, including the
// checked and unchecked marks.
TEST(OptionFileRead, ShiftJisFileKeepsJapaneseFolderNames) {
    const TQuivetOption option = ParseOptionFile(FixtureBytes("shift-jis-option-file-japanese-folders.fl"));
    EXPECT_EQ(option.Version, 115);
    EXPECT_TRUE(option.IsFolderList);
    EXPECT_EQ(option.SelectedFolder, "/data/写真");
    // "表" and "ソ" end in the byte 0x5C, the backslash of ASCII.
    EXPECT_EQ(option.FolderListItems, "/data/写真\r\n\b/data/表示\r\n/data/ソフト\r\n");
}

// ReadOptionFile is stricter than ParseOptionFile: the empty and header-only texts that
// ParseOptionFile accepts as lists are refused here. They fail with the exact message "<path>: not
// an option settings file".
TEST(OptionFileRead, FileThatIsNeitherSettingsNorAFolderListIsRejected) {
    test::TempDir dir;
    const std::string notSettings[] = {
        dir.MakeFile("photo.jpg", std::string("\xFF\xD8\xFF\xE1\0\x10"
                                              "Exif\0\0",
                                              12)),
        dir.MakeFile("notes.txt", "shopping: milk\r\n"),
        dir.MakeFile("empty.fl", ""),
        dir.MakeFile("header-only.fl", FixtureBytes("option-header-only-is-plain-list.fl")),
    };
    // ADD_FAILURE records a missing error and lets the loop go on, so each file is checked even
    // after one fails.
    for (const std::string& path : notSettings) {
        try {
            ReadOptionFile(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), path + ": not an option settings file");
        }
    }
    // Plain folder lists, also written elsewhere, still count.
    for (const std::string& list : {std::string("/data/a\r\n\b/data/b\r\n"), std::string("C:\\data\r\n\r\n")}) {
        const std::string path = dir.MakeFile("list.fl", list);
        EXPECT_EQ(ReadOptionFile(path).Version, 110) << list;
    }
    EXPECT_EQ(ReadOptionFile(dir.MakeFile("l16.fl", FixtureBytes("plain-list-utf16le-bom.fl"))).Version, 110);
}

// Both a missing file and a folder must fail with a message that holds the path and more than two
// extra characters, so it carries a reason beyond ": ". For example, a path of 20 characters needs
// a message of at least 23.
TEST(OptionFileRead, MissingOrUnreadableFileNamesItAndTheReason) {
    test::TempDir dir;
    for (const std::string& path : {dir / "missing.fl", dir.Path()}) {
        try {
            ReadOptionFile(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_GT(message.size(), path.size() + 2) << "no reason in: " << message;
        }
    }
}

// rootLine defaults to the line written for the default root, and a case sets it to "" when no
// root flag is on.
struct WriteCase {
    const char* name;
    std::function<void(TQuivetOption&)> change;
    std::string optionLines; // the lines of the "option" section after "root" and "SelectedFolder"
    std::string rootLine = "root=MyComputer\r\n";
};

class OptionFileWrite : public testing::TestWithParam<WriteCase> {};

// The expected text is a UTF-8 byte order mark, the section header, the root line, a
// SelectedFolder line written even when empty, the case's lines, and a closing blank line.
TEST_P(OptionFileWrite, WritesOnlyWhatDiffersFromTheDefaults) {
    const WriteCase& c = GetParam();
    TQuivetOption option;
    c.change(option);
    EXPECT_EQ(FormatOptionFile(option),
              "\xEF\xBB\xBF[option]\r\n" + c.rootLine + "SelectedFolder=\r\n" + c.optionLines + "\r\n");
}

// When several root flags are on, MyNetwork is written ahead of FolderList. A time of day such as
// 0.75 is dropped and only the date is saved, and a date as far out as 1e300 is left out. The
// photo threshold is never written, and StampWithoutFiles of 3 is written as 1. SimulationMode
// 0xFFFFFFFF is written as -1, and FileSizeBytes 0 is written because its default is 1.
const WriteCase kWriteCases[] = {
    {"defaults", [](TQuivetOption&) {}, ""},
    {"no_root_flag_no_root_line", [](TQuivetOption& o) { o.IsMyComputer = false; }, "", ""},
    {"first_root_flag_wins", [](TQuivetOption& o) { o.IsMyNetwork = o.IsFolderList = true, o.IsMyComputer = false; },
     "", "root=MyNetwork\r\n"},
    {"oldest_update_whatever_the_newest", [](TQuivetOption& o) { o.StampOldUpdate = true; }, "StampOldUpdate=1\r\n"},
    {"neither_update_mode", [](TQuivetOption& o) { o.StampNewUpdate = false; }, "StampNewUpdate=0\r\n"},
    {"newest_create", [](TQuivetOption& o) { o.StampNewCreate = true; }, "StampNewCreate=1\r\n"},
    {"neither_create_mode", [](TQuivetOption& o) { o.StampOldCreate = false; }, "StampOldCreate=0\r\n"},
    {"empty_folder_time_saved_as_its_date_alone", [](TQuivetOption& o) { o.EmptyFolderTime = Day(2020, 5, 6) + 0.75; },
     "EmptyFolderTime=2020/05/06\r\n"},
    {"empty_folder_time_out_of_range_not_saved", [](TQuivetOption& o) { o.EmptyFolderTime = 1e300; }, ""},
    {"exif_seconds_never_written", [](TQuivetOption& o) { o.StampExifFile = true, o.StampExifSeconds = 7; },
     "StampExifFile=1\r\n"},
    {"file_size_other_than_one", [](TQuivetOption& o) { o.FileSizeBytes = 0; }, "FileSizeBytes=0\r\n"},
    {"simulation_mode_as_signed_number", [](TQuivetOption& o) { o.SimulationMode = 0xFFFFFFFFu; },
     "SimulationMode=-1\r\n"},
    {"folders_without_files", [](TQuivetOption& o) { o.StampWithoutFiles = 3; }, "StampFolderWithoutFiles=1\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, OptionFileWrite, testing::ValuesIn(kWriteCases),
                         [](const testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

// The default record must match the fixture byte for byte, so this catches any key written for a
// default value.
TEST(OptionFileWrite, DefaultsAreJustThreeLines) {
    EXPECT_EQ(FormatOptionFile(TQuivetOption{}), FixtureBytes("defaults-written-as-three-lines.fl"));
}

// Moves each field away from its default, so formatting must write every key, and reading back
// tests each key's parse.
TQuivetOption EveryFieldSet() {
    TQuivetOption o;
    o.IsDesktop = true;
    o.IsMyComputer = false;
    o.SelectedFolder = "/data/写真";
    o.FolderListItems = "/data/a\r\n\b/data/表示\r\n";
    o.IgnoreSpecialFile = false;
    o.StampNewUpdate = false;
    o.StampOldUpdate = true;
    o.StampNewCreate = true;
    o.StampOldCreate = false;
    o.StampZipLzh = o.IgnoreSubFile = o.IgnoreSubFolder = o.ClipLogList = o.SaveLogFile = true;
    o.LogFileName = "%TEMP%/log.csv";
    o.StampDateFile = o.StampEmptyFolder = true;
    o.EmptyFolderTime = Day(2021, 3, 4);
    o.IgnoreFileSize = true;
    o.FileSizeBytes = 4096;
    o.IgnoreExcludePath = true;
    o.ExcludePathItems = "(?i)\\.tmp$\r\n\b^/cache/\r\n";
    o.UpdateToRoot = o.StampExifFile = true;
    o.StampExifSeconds = 5;
    o.SimulationMode = 1;
    o.StampWithoutFiles = 1;
    o.IgnoreFutureDates = true;
    o.FutureDateDays = 7;
    return o;
}

// The saved bytes are compared with a fixture to pin the key order, then the file is read back
// through ReadOptionFile.
TEST(OptionFileWrite, EveryFieldSetIsWrittenInKeyOrderAndReadBack) {
    test::TempDir dir;
    const std::string path = dir / "every.fl";
    const TQuivetOption written = EveryFieldSet();
    WriteOptionFile(path, written);
    EXPECT_EQ(FileText(path), FixtureBytes("every-field-set.fl"));

    TQuivetOption expected = written;
    expected.StampExifSeconds = 2; // not stored; a file with "StampExifFile" on gives 2
    EXPECT_EQ(ReadOptionFile(path), expected);
}

// The guard has one key whose value is the tolerance in days, written only when the guard is on. A
// tolerance of 30 with the guard off leaves no trace in the text.
TEST(OptionFileFutureGuard, WrittenOnlyWhenOnAndReadBackWithItsTolerance) {
    TQuivetOption option;
    EXPECT_EQ(FormatOptionFile(option).find("IgnoreFutureDates"), std::string::npos);
    option.FutureDateDays = 30; // a tolerance alone, with the guard off, is not stored
    EXPECT_EQ(FormatOptionFile(option).find("IgnoreFutureDates"), std::string::npos);
    option.IgnoreFutureDates = true;
    const std::string text = FormatOptionFile(option);
    EXPECT_NE(text.find("\r\nIgnoreFutureDates=30\r\n"), std::string::npos) << text;
    const TQuivetOption read = ParseOptionFile(text);
    EXPECT_TRUE(read.IgnoreFutureDates);
    EXPECT_EQ(read.FutureDateDays, 30);
}

// A missing key, 0, or a non-number leaves the guard off with the default tolerance. A positive
// number turns it on and is clamped: -4 rises to kMinFutureDays and 99999 falls to kMaxFutureDays.
TEST(OptionFileFutureGuard, OlderFilesAndOddValuesRead) {
    const struct {
        const char* text;
        bool on;
        std::int32_t days;
    } cases[] = {
        {"[option]\r\nIgnoreFileSize=1\r\n", false, kDefaultFutureDays}, // a file of an older version
        {"[option]\r\nIgnoreFutureDates=0\r\n", false, kDefaultFutureDays},
        {"[option]\r\nIgnoreFutureDates=x\r\n", false, kDefaultFutureDays},
        {"[option]\r\nignorefuturedates=2\r\n", true, 2},
        {"[option]\r\nIgnoreFutureDates=-4\r\n", true, kMinFutureDays},
        {"[option]\r\nIgnoreFutureDates=99999\r\n", true, kMaxFutureDays},
    };
    for (const auto& c : cases) {
        const TQuivetOption option = ParseOptionFile(c.text);
        EXPECT_EQ(option.IgnoreFutureDates, c.on) << c.text;
        EXPECT_EQ(option.FutureDateDays, c.days) << c.text;
    }
}

// StampMediaFile is written only when true, so a file without the key reads it as false.
TEST(OptionFileMediaDates, WrittenOnlyWhenOnAndReadBack) {
    TQuivetOption option;
    option.StampExifFile = true;
    EXPECT_EQ(FormatOptionFile(option).find("StampMediaFile"), std::string::npos); // as every older file
    EXPECT_FALSE(ParseOptionFile(FormatOptionFile(option)).StampMediaFile);
    option.StampMediaFile = true;
    const std::string text = FormatOptionFile(option);
    EXPECT_NE(text.find("\r\nStampMediaFile=1\r\n"), std::string::npos) << text;
    EXPECT_TRUE(ParseOptionFile(text).StampMediaFile);
}

// Because the threshold is never written, any value, here 30, returns as the read default 2 once
// StampExifFile is on.
TEST(OptionFileWrite, ExifSecondsComeBackAsTwo) {
    TQuivetOption option;
    option.StampExifFile = true;
    option.StampExifSeconds = 30;
    EXPECT_EQ(ParseOptionFile(FormatOptionFile(option)).StampExifSeconds, 2);
}

// The half day added to 1999/12/31 is lost, and the read gives midnight of that date.
TEST(OptionFileWrite, TimeOfDayIsDroppedAndDefaultDateNotSaved) {
    TQuivetOption option;
    option.EmptyFolderTime = Day(1999, 12, 31) + 0.5;
    EXPECT_EQ(ParseOptionFile(FormatOptionFile(option)).EmptyFolderTime, Day(1999, 12, 31));
    option.EmptyFolderTime = kDefaultEmptyFolderTime;
    EXPECT_EQ(FormatOptionFile(option).find("EmptyFolderTime"), std::string::npos);
}

// The exclude patterns are compared ignoring case: "\.TMP$" checked and the later "\b\.tmp$"
// unchecked become one line. That line keeps the first spelling and position, takes the later mark
// "=0", and stays ahead of "/x/=1".
TEST(OptionFileWrite, PatternsDifferingInCaseBecomeOneLineWithTheLaterMark) {
    TQuivetOption option;
    option.ExcludePathItems = "\\.TMP$\r\n/x/\r\n\b\\.tmp$\r\n";
    const std::string text = FormatOptionFile(option);
    EXPECT_NE(text.find("[ExcludePathItems]\r\n\\.TMP$=0\r\n/x/=1\r\n\r\n"), std::string::npos) << text;
}

// On POSIX, folder paths compare with case, so "/data/A" and "/data/a" stay apart. The repeated
// "/data/A" merges into the first, keeping mark 1.
TEST(OptionFileWrite, FoldersDifferingInCaseStayTwoLinesOnPosix) {
    QUIVET_POSIX_ONLY("letter case in paths");
    TQuivetOption option;
    option.FolderListItems = "/data/A\r\n\b/data/a\r\n/data/A\r\n";
    const std::string text = FormatOptionFile(option);
    EXPECT_NE(text.find("[FolderListItems]\r\n/data/A=1\r\n/data/a=0\r\n\r\n"), std::string::npos) << text;
}

// An "=" inside an item and brackets around a name survive, because the mark comes from the end of
// the line. The blanks before "/data/unchecked" are trimmed.
TEST(OptionFileWrite, ListItemsRoundTripWithTheirMarks) {
    TQuivetOption option;
    option.FolderListItems = "/data/a=b\r\n\b  /data/unchecked\r\n/data/[x]\r\n";
    EXPECT_EQ(ParseOptionFile(FormatOptionFile(option)).FolderListItems,
              "/data/a=b\r\n\b/data/unchecked\r\n/data/[x]\r\n");
}

TEST(OptionFileWrite, ItemsThatTrimmingMadeEqualMergeAtTheNextSave) {
    // Reading trims the blanks and control characters around a key, so "\x01" and "" both read as "".
    const TQuivetOption read =
        ParseOptionFile("[option]\r\nSelectedFolder=\r\n[FolderListItems]\r\n\x01=1\r\n=0\r\n/a=1\r\n");
    // Both items read as empty, the first checked and the second unchecked. At the next save they
    // merge into one unchecked empty item.
    EXPECT_EQ(read.FolderListItems, "\r\n\b\r\n/a\r\n");
    EXPECT_EQ(ParseOptionFile(FormatOptionFile(read)).FolderListItems, "\b\r\n/a\r\n");
}

// A CR or LF inside a value would start a new line that reads as another key, such as the "root"
// line here. Writing must throw before the file is touched, leaving "old" in place. The unary plus
// turns each lambda into a function pointer, so the braced list has a single element type.
TEST(OptionFileWrite, LineBreakInAValueIsRefusedAndTheOldFileKept) {
    test::TempDir dir;
    const std::string path = dir.MakeFile("kept.fl", "old");
    for (auto change : {+[](TQuivetOption& o) { o.SelectedFolder = "/a\nroot=Desktop"; },
                        +[](TQuivetOption& o) { o.LogFileName = "/log\r.csv"; }}) {
        TQuivetOption option;
        change(option);
        EXPECT_THROW(WriteOptionFile(path, option), std::runtime_error);
        EXPECT_EQ(FileText(path), "old");
    }
}

// rfind with start 0 only matches at the front, so the message must begin with the path followed
// by ": ".
TEST(OptionFileWrite, MissingFolderNamesTheFile) {
    test::TempDir dir;
    const std::string path = dir / "no/such/folder/x.fl";
    try {
        WriteOptionFile(path, TQuivetOption{});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind(path + ": ", 0), 0u) << error.what();
    }
}

} // namespace
} // namespace quivet
