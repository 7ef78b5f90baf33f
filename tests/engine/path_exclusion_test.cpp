#include "engine/path_exclusion.h"

#include <gtest/gtest.h>

namespace quivet {
namespace {

TEST(PathExclusion, MatchesPattern) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    } cases[] = {
        {"(?i)\\.(bak)$", "/A/report.BAK", true},
        {"(?i)\\.(bak)$", "/A/report.bak.txt", false},
        {"\\.bak$", "/A/X.BAK", false},
        {"(?i)/(mssccprj)\\.(scc)$", "/src/MSSCCPRJ.SCC", true},
        {"(?i)/(Program Files)/.*\\.(dat)$", "/Program Files/App/data.dat", true},
        {"(?i)/(Program Files)/.*\\.(dat)$", "/Backup/Program Files/x.dat", true},
        {"(unclosed", "/A/(unclosed", false},
        {"", "/A/b", false},
        {" *", "/A/b c", false}, // matches made only of spaces never exclude
        {"x*", "/A/x", true},    // empty matches around a real one do not hide it
        {"写真", "/写真/a.jpg", true},
        {"(?i)é", "/É.jpg", true},
        {"a", "/\xff\xfe/a", true}, // paths that are not UTF-8 are still matched
        {"(a+)+$", "/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", false}, // gives up, excludes nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesPattern(c.pattern, c.path), c.matches) << c.pattern << " on " << c.path;
    }
}

TEST(PathExclusion, ConditionalGroupsWork) {
    // The ".url outside Favorites" example as offered on POSIX.
    const char* pattern = "(?i)^(?!.*/(Favorites)/).*\\.(url)$";
    EXPECT_TRUE(MatchesPattern(pattern, "/home/u/Desktop/site.url"));
    EXPECT_FALSE(MatchesPattern(pattern, "/home/u/Favorites/site.url"));
    EXPECT_TRUE(MatchesPattern("(a)?(?(1)b|c)", "ab"));
    EXPECT_TRUE(MatchesPattern("(a)?(?(1)b|c)", "c"));
}

TEST(PathExclusion, ListTextFirstEnabledMatchDecides) {
    const PathExclusion list("(unclosed\r\n\x08(?i)\\.txt$\r\n\\.bak$\r\n");
    EXPECT_TRUE(list.IsExcluded("/a/b.bak"));
    EXPECT_FALSE(list.IsExcluded("/a/b.txt")) << "a switched-off line never excludes";
    EXPECT_FALSE(PathExclusion("").IsExcluded("/a"));
}

TEST(PathExclusion, InvalidPatternTellsWhy) {
    const CompiledPattern bad("(unclosed");
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(bad.Error().empty());
    EXPECT_EQ(bad.ErrorOffset(), 9u);
}

} // namespace
} // namespace quivet
