/*
 * Checks that ParseShellLink pulls the target path, working directory and arguments out of
 * shortcut bytes built by ShellLinkBytes. A Unicode base path is preferred over the code page one,
 * and a suffix is appended to either. Cut, mislabelled or out-of-range input gives empty fields
 * rather than reading past the buffer. ResolveShortcut runs the same parse on fixture files and on
 * files written to a temporary folder.
 */
#include "settings/shell_link.h"

#include "shell_link_builder.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

namespace quivet {
namespace {

using test::ShellLinkBytes;
using test::ShellLinkParts;

// One parse case: the parts to build from and the target, working directory and arguments
// expected, in that order.
struct LinkCase {
    const char* name;
    ShellLinkParts parts;
    ShortcutTarget expected;
};

class ShellLinkParse : public testing::TestWithParam<LinkCase> {};

TEST_P(ShellLinkParse, ReadsTargetWorkingDirectoryAndArguments) {
    EXPECT_EQ(ParseShellLink(ShellLinkBytes(GetParam().parts)), GetParam().expected);
}

// Applies the lambda to default parts, so each case sets only the fields it needs.
ShellLinkParts Parts(std::function<void(ShellLinkParts&)> change) {
    ShellLinkParts parts;
    change(parts);
    return parts;
}

const LinkCase kCases[] = {
    {"code_page_base_path",
     Parts([](ShellLinkParts& p) { p.ansiBasePath = "/data/photos"; }),
     {"/data/photos", "", ""}},
    {"code_page_base_path_in_shift_jis",
     Parts([](ShellLinkParts& p) { p.ansiBasePath = "/data/\x95\x5C\x8E\xA6"; }),
     {"/data/表示", "", ""}},
    {"suffix_appended",
     Parts([](ShellLinkParts& p) { p.ansiBasePath = "/data/", p.ansiSuffix = "photos"; }),
     {"/data/photos", "", ""}},
    {"unicode_base_path_preferred",
     Parts([](ShellLinkParts& p) { p.ansiBasePath = "/data/????", p.unicodeBasePath = u"/data/写真"; }),
     {"/data/写真", "", ""}},
    {"unicode_suffix_appended",
     Parts([](ShellLinkParts& p) { p.unicodeBasePath = u"/data/", p.unicodeSuffix = u"写真"; }),
     {"/data/写真", "", ""}},
    {"item_list_skipped",
     Parts([](ShellLinkParts& p) { p.idList = std::string(40, '\x7F'), p.ansiBasePath = "/x"; }),
     {"/x", "", ""}},
    {"forced_without_link_information",
     Parts([](ShellLinkParts& p) { p.ansiBasePath = "/x", p.forceNoLinkInfo = true; }),
     {"", "", ""}},
    {"working_directory_and_arguments",
     Parts([](ShellLinkParts& p) {
         p.ansiBasePath = "/bin/tool", p.workingDirectory = u"/home/作業", p.arguments = u"-v file";
     }),
     {"/bin/tool", "/home/作業", "-v file"}},
    {"strings_without_link_information", Parts([](ShellLinkParts& p) { p.arguments = u"a"; }), {"", "", "a"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShellLinkParse, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// The working directory is the last block, so every proper cut must leave it empty. The target may
// be either complete or empty, but never partly read.
TEST(ShellLinkParse, DamagedLinksGiveEmptyFieldsWithoutReadingPastTheEnd) {
    ShellLinkParts parts;
    parts.ansiBasePath = "/data/photos";
    parts.workingDirectory = u"/work";
    const std::string whole = ShellLinkBytes(parts);
    // Every cut of a valid link, each as its own allocation so the sanitizer sees any read past its end.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::string cut = whole.substr(0, size);
        const ShortcutTarget target = ParseShellLink(cut);
        EXPECT_TRUE(target.targetPath.empty() || target.targetPath == "/data/photos") << size;
        EXPECT_TRUE(target.workingDirectory.empty()) << size;
    }
    EXPECT_EQ(ParseShellLink(whole).workingDirectory, "/work");
}

TEST(ShellLinkParse, OtherHeadersAreNoLinks) {
    ShellLinkParts parts;
    parts.ansiBasePath = "/x";
    std::string wrongClass = ShellLinkBytes(parts);
    // Byte 4 is the first of the 16 class bytes after the size field, and byte 0 is the low byte
    // of the header size 0x4C.
    wrongClass[4] = '\x02';
    std::string wrongSize = ShellLinkBytes(parts);
    wrongSize[0] = '\x4D';
    for (const std::string& bytes : {wrongClass, wrongSize, std::string("[option]\r\n")}) {
        EXPECT_EQ(ParseShellLink(bytes), ShortcutTarget{});
    }
}

TEST(ShellLinkParse, OffsetsOutsideTheLinkInformationReadNothing) {
    ShellLinkParts parts;
    parts.ansiBasePath = "/x";
    std::string bytes = ShellLinkBytes(parts);
    // The local base path offset (16 bytes into the link information, which starts at 0x4C) points far away.
    bytes[0x4C + 16] = '\x7F';
    bytes[0x4C + 17] = '\x7F';
    // The fifth 32-bit field of the link information is the base path offset. Pointing it past the
    // end gives an empty target instead of a read outside the buffer.
    EXPECT_EQ(ParseShellLink(bytes).targetPath, "");
}

struct FixtureCase {
    const char* file;
    ShortcutTarget expected;
};

class ShellLinkFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(ShellLinkFixture, ResolvesFromDisk) {
    // Fixture files sit under the shell_link folder of QUIVET_FIXTURES.
    EXPECT_EQ(ResolveShortcut(std::string(QUIVET_FIXTURES) + "/shell_link/" + GetParam().file), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ShellLinkFixture,
                         testing::Values(FixtureCase{"ansi-base-path.lnk", {"/data/photos", "", ""}},
                                         FixtureCase{"shift-jis-base-path-with-suffix.lnk", {"/data/表示sub", "", ""}},
                                         FixtureCase{"unicode-base-path.lnk", {"/data/写真x", "", ""}},
                                         FixtureCase{"item-list-and-strings.lnk",
                                                     {"/bin/tool", "/home/作業", "-v file"}},
                                         FixtureCase{"forced-without-link-info.lnk", {"", "", ""}},
                                         FixtureCase{"windows-target.lnk", {"C:\\test\\a.txt", "", ""}}));

// A missing file or a folder gives an empty target rather than an error, unlike ReadOptionFile.
TEST(ResolveShortcut, ReadsALinkFileFromDisk) {
    test::TempDir dir;
    ShellLinkParts parts;
    parts.unicodeBasePath = u"/data/写真";
    const std::string link = dir.MakeFile("photos.lnk", ShellLinkBytes(parts));
    EXPECT_EQ(ResolveShortcut(link).targetPath, "/data/写真");
    EXPECT_EQ(ResolveShortcut(dir / "missing.lnk"), ShortcutTarget{});
    EXPECT_EQ(ResolveShortcut(dir.Path()), ShortcutTarget{});
}

} // namespace
} // namespace quivet
