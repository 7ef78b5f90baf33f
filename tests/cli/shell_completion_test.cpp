// The bash completion quivet-cli prints (and the package installs), run by bash for a few command lines.
#include "file_text.h"
#include "posix_only.h"
#include "request/option_table.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

namespace quivet::test {
namespace {

// Prints the completion script for each test and builds a "work" folder holding two files and one
// folder for names to complete from.
struct BashCompletion : ::testing::Test {
    TempDir dir;
    std::string script;

    void SetUp() override {
        QUIVET_POSIX_ONLY("runs bash");
        script = dir / "quivet-cli.bash";
        ASSERT_EQ(std::system((std::string(QUIVET_CLI) + " --completion=bash >" + script).c_str()), 0);
        dir.MakeFile("work/results.tsv");
        dir.MakeFile("work/run.fl");
        dir.MakeFolder("work/photos");
    }

    // The words bash would offer with the cursor at the end of `line`, in the folder "work".
    std::set<std::string> Complete(const std::string& line) {
        // bash sources the script passed as $0, sets COMP_LINE to the line and COMP_POINT to its
        // length, calls _quivet_cli, and prints COMPREPLY one word per line. The line sits inside
        // single quotes, so it must hold none.
        const std::string command = "cd '" + (dir / "work") +
                                    "' && bash -c 'source \"$0\"; COMP_LINE=$1; "
                                    "COMP_POINT=${#COMP_LINE}; _quivet_cli; printf \"%s\\n\" \"${COMPREPLY[@]}\"' '" +
                                    script + "' '" + line + "' >'" + (dir / "words") + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << line;
        // A set ignores order, and skipping empty lines turns an empty COMPREPLY into an empty
        // set.
        std::set<std::string> words;
        std::istringstream in(ReadAll(dir / "words"));
        for (std::string word; std::getline(in, word);) {
            if (!word.empty()) {
                words.insert(word);
            }
        }
        return words;
    }
};

TEST_F(BashCompletion, OptionsTheirWordsAndFileNames) {
    const struct {
        const char* line;
        std::set<std::string> words;
    } cases[] = {
        {"quivet-cli --la", {"--last-write="}},
        {"quivet-cli --last-write=", {"newest", "oldest", "keep"}},
        {"quivet-cli --trial --creation=o", {"oldest"}},
        {"quivet-cli --jo", {"--jobs=", "--journal"}},
        {"quivet-cli --format=", {"tsv", "csv", "jsonl"}},
        {"quivet-cli --output=res", {"results.tsv"}},
        {"quivet-cli --settings r", {"run.fl", "results.tsv"}},
        {"quivet-cli -o ph", {"photos"}},
        {"quivet-cli --jobs=", {}},
        {"quivet-cli --trial ph", {"photos"}},
    };
    // After "=", values come from the option's fixed words, and --jobs= offers none. --settings
    // and -o complete names from the folder whatever their extension.
    for (const auto& c : cases) {
        EXPECT_EQ(Complete(c.line), c.words) << c.line;
    }
}

// Every fixed word an option takes is completed after its "=".
TEST_F(BashCompletion, EveryOptionsWordsComeFromTheTable) {
    // Only rows with fixed words are checked, and each must complete to exactly those words.
    for (const OptionRow& row : OptionTable()) {
        if (!row.words.empty()) {
            EXPECT_EQ(Complete("quivet-cli " + std::string(row.flag) + "="),
                      std::set<std::string>(row.words.begin(), row.words.end()))
                << row.flag;
        }
    }
}

} // namespace
} // namespace quivet::test
