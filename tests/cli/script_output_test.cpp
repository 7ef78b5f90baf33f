// What quivet-cli gives scripts: the summary line, --quiet, and --format (CSV to standard output, JSON Lines read
// back by a standard JSON parser).
#include "cli_tree.h"
#include "export/result_json_lines.h"
#include "file_text.h"
#include "posix_only.h"
#include "summary_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace quivet::test {
namespace {

// Skips before the tree is built when not on POSIX.
struct ScriptOutput : CliTree {
    void SetUp() override {
        QUIVET_POSIX_ONLY("runs python3 and reads POSIX names");
        CliTree::SetUp();
    }
};

// Splits a line at tabs. std::getline gives no cell after a final tab.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) {
        cells.push_back(cell);
    }
    return cells;
}

// The summary a TSV table of plain names calls for, with the time left as the pattern's.
std::string ExpectedSummary(const std::string& table, bool trial) {
    std::map<std::string, int> counts;
    std::stringstream in(table);
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        const std::vector<std::string> c = Cells(line.substr(0, line.size() - 1)); // without its CR
        // Columns 2 to 5 hold two pairs of times, and a row whose pairs both match counts as
        // unchanged.
        const bool unchanged = c.at(2) == c.at(3) && c.at(4) == c.at(5);
        // The mark decides first: "-" is left out and "!" is not stamped. Only the remaining rows
        // are unchanged, folders or files, and the last two are told apart by what the path is on
        // disk.
        ++counts[c[0] == "-"                              ? "left out"
                 : c[0] == "!"                            ? "not stamped"
                 : unchanged                              ? "unchanged"
                 : std::filesystem::is_directory(c.at(1)) ? "folders"
                                                          : "files"];
    }
    // Stops at "in " so the caller can compare a prefix, whatever the elapsed time.
    return "quivet-cli: " + std::string(trial ? "trial run: " : "") + std::to_string(counts["folders"]) +
           " folders and " + std::to_string(counts["files"]) + " files " + (trial ? "would be " : "") + "dated, " +
           std::to_string(counts["unchanged"]) + " unchanged, " + std::to_string(counts["left out"]) + " left out, " +
           std::to_string(counts["not stamped"]) + " not stamped, in ";
}

TEST_F(ScriptOutput, TheSummaryLineCountsTheRows) {
    SetRealTimes(dir.MakeFile("photos/old/c.txt", "c"), FromUnixSeconds(1400000000));
    // The folder already holds its file's time, so it counts as unchanged.
    SetRealTimes(root + "/old", FromUnixSeconds(1400000000)); // already right: unchanged
    const struct {
        std::vector<std::string> args;
        bool trial;
        int status;
    } cases[] = {
        {{"--trial", "--exclude=\\.bak$"}, true, 0},
        {{"--exclude=\\.bak$"}, false, 0},
        {{"--last-write=keep", "--creation=newest"}, false, 1}, // creation times cannot be set here
    };
    // The cases run in order on one tree. The trial changes nothing, the second run dates the
    // tree, and the third, which keeps last-write times, ends with status 1.
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(root);
        EXPECT_EQ(Run(args), c.status) << err.str();
        const std::string last = err.str().substr(LastLineStart(err.str()));
        EXPECT_TRUE(IsSummaryLine(last)) << last;
        // The counts printed must be exactly those this run's own table yields.
        EXPECT_EQ(last.rfind(ExpectedSummary(out.str(), c.trial), 0), 0u) << last << out.str();
    }
}

TEST_F(ScriptOutput, QuietShowsOnlyFailuresAndTheSummary) {
    EXPECT_EQ(Run({"--quiet", "--trial", root}), 0) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(BeforeSummary(err.str()), "");

    EXPECT_EQ(Run({"-q", "--last-write=keep", "--creation=newest", root}), 1);
    std::stringstream rows(out.str());
    std::string line;
    // Quiet mode still writes the header, then only the rows not stamped, each explained before
    // the summary.
    std::getline(rows, line);
    EXPECT_EQ(line.rfind("結果\t", 0), 0u) << line;
    int failed = 0;
    while (std::getline(rows, line)) {
        EXPECT_EQ(line.rfind("!\t", 0), 0u) << line;
        EXPECT_NE(BeforeSummary(err.str()).find(Cells(line).at(1) + ": creation times cannot be set"),
                  std::string::npos);
        ++failed;
    }
    EXPECT_GE(failed, 2) << out.str();
    // Every failure is explained, and nothing else is said.
    const std::string said = err.str();
    // One line per failure, plus the summary.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), failed + 1) << said;
}

TEST_F(ScriptOutput, FormatChoosesWhatIsWrittenWhateverTheName) {
    EXPECT_EQ(Run({"--trial", "--format=csv", root}), 0) << err.str();
    // CSV quotes every cell and has no byte-order mark. The root's row follows a CRLF and has an
    // empty quoted mark.
    EXPECT_EQ(out.str().rfind("\"結果\",\"フォルダ名\",\"更新日時\"", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("\r\n\"\",\"" + root + "\",\""), std::string::npos) << out.str();

    const std::string named = dir / "r.csv";
    EXPECT_EQ(Run({"--trial", "--format=tsv", "--output=" + named, root}), 0) << err.str();
    // --format wins over the .csv name: the file is TSV, with the byte-order mark a named output
    // gets.
    EXPECT_EQ(ReadAll(named).rfind("\xEF\xBB\xBF結果\tフォルダ名", 0), 0u);

    EXPECT_EQ(Run({"--format=xml", root}), 2);
    EXPECT_NE(err.str().find("--format: expected one of tsv csv jsonl, not \"xml\""), std::string::npos) << err.str();
}

// Names with a byte that is not UTF-8, a tab and a line break: a standard JSON parser reads every row back, with
// the path's bytes, and times in ISO 8601. Every folder has a row, and so has every file left out (a file that
// only dates its folder has none).
TEST_F(ScriptOutput, JsonLinesReadBackThroughAStandardJsonParser) {
    if (std::system("python3 -c '' 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs python3";
    }
    dir.MakeFile("photos/caf\xE9/\xFF.jpg", "latin-1");
    dir.MakeFile("photos/tab\tand\nline/x.jpg", "x");
    const std::string jsonl = dir / "r.jsonl";
    // Excluding .bak and .txt gives those files rows marked "-". The .jpg files date their folders
    // and get no rows.
    ASSERT_EQ(Run({"--format=jsonl", "--exclude=\\.(bak|txt)$", "--output=" + jsonl, root}), 0) << err.str();
    EXPECT_EQ(BeforeSummary(err.str()), "") << "no notice of names shown as U+FFFD";
    // The script turns each path back into bytes: as Latin-1 when path_not_utf8 is set, so each
    // character gives one byte, and as UTF-8 otherwise. It prints the mark behind an "x", so an
    // empty mark still makes a word and the five-field read below stays aligned.
    const std::string script = dir.MakeFile(
        "read.py", "import json, re, sys\n"
                   "time = re.compile(r'\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$')\n"
                   "for line in open(sys.argv[1], 'rb'):\n"
                   "    row = json.loads(line.decode('utf-8'))\n"
                   "    raw = row['path'].encode('latin-1' if row.get('path_not_utf8') else 'utf-8')\n"
                   "    times = [row[k] for k in ('last_write', 'last_write_before', 'creation', 'creation_before')]\n"
                   "    ok = all(t is None or time.match(t) for t in times) and row['last_write'] is not None\n"
                   "    print(raw.hex(), row['type'], 'x' + row['mark'], int(ok), int('path_not_utf8' in row))\n");
    const std::string rows = dir / "rows.txt";
    ASSERT_EQ(std::system(("python3 " + script + " " + jsonl + " >" + rows).c_str()), 0) << ReadAll(jsonl);
    std::map<std::string, std::string> read;
    std::ifstream in(rows);
    std::string hex, type, mark;
    int timesOk = 0, flagged = 0;
    while (in >> hex >> type >> mark >> timesOk >> flagged) {
        const std::string path = FromHex(hex);
        EXPECT_EQ(timesOk, 1) << path;
        // Exactly the paths holding byte 0xE9 or 0xFF must be flagged.
        EXPECT_EQ(flagged == 1, path.find_first_of("\xE9\xFF") != std::string::npos) << path;
        read[path] = type + " " + mark;
    }
    // Expected rows are the root and every folder unmarked, and every non-.jpg file marked "-".
    // Matching key for key shows that no row is missing or extra.
    std::map<std::string, std::string> onDisk{{root, "folder x"}};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".jpg") {
            onDisk[entry.path().string()] = entry.is_directory() ? "folder x" : "file x-";
        }
    }
    EXPECT_EQ(read, onDisk);
}

// Times carry the offset they were converted with; a row not stamped says why, as a kind and the system's reason.
TEST(JsonLinesRow, TimesCarryTheOffsetAndFailuresTheirKind) {
    ResultRow row{"/a\"b\\c", {"2021/03/04 12:34:56", "2020/01/02 03:04:05", "", ""}, ResultMark::NotStamped};
    // A quote and a backslash in the path are escaped, and with true the type is "file". Each time
    // gains the +09:00 of 9 * 3600 s, empty times become null, and the failure kind is written in
    // snake case beside the system's reason.
    EXPECT_EQ(
        FormatJsonLinesRow(row, true, {FailureKind::TimesNotSet, "Read-only file system"}, 9 * 3600),
        "{\"mark\":\"!\",\"type\":\"file\",\"path\":\"/a\\\"b\\\\c\",\"last_write\":\"2021-03-04T12:34:56+09:00\","
        "\"last_write_before\":\"2020-01-02T03:04:05+09:00\",\"creation\":null,\"creation_before\":null,"
        "\"failure\":\"times_not_set\",\"reason\":\"Read-only file system\"}\n");
    // An offset of -19800 s is written as -05:30.
    EXPECT_EQ(IsoLocalTime("2021/03/04 12:34:56", -(5 * 3600 + 30 * 60)), "2021-03-04T12:34:56-05:30");
}

} // namespace
} // namespace quivet::test
