/*
 * Tests the handling of a path given as an argument. ClassifyPathArgument sorts a real path into
 * folder, list file, other file or missing, and normalises it. DecidePathArgument turns a path
 * into an action made of a flag, a folder and a list file. One test walks a temporary real tree on
 * POSIX; the parameterised one uses FakePathInfo with hidden, system and unreadable attributes,
 * plus a lookup that sets only PHOTOS.
 */
#include "launch/path_argument.h"

#include "fake_path_info.h"
#include "posix_only.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quivet {
namespace {

// The path as the system writes it: with backslashes on Windows.
std::string Native(std::string path) {
#ifdef _WIN32
    // Expected paths are written with forward slashes; on Windows they are turned into backslashes
    // before comparison.
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

std::optional<std::string> Lookup(const std::string& name) {
    return name == "PHOTOS" ? std::optional<std::string>("/data/photos") : std::nullopt;
}

TEST(ClassifyPathArgument, ClassesOnDisk) {
    test::TempDir dir;
    const std::string folder = dir.MakeFolder("f");
    // An upper-case LIST.FL still counts as a list file here, while the next test uses list.fl, so
    // the extension matches in either letter case.
    const std::string list = dir.MakeFile("f/LIST.FL", "x");
    const std::string other = dir.MakeFile("f/x.txt", "x");
    const struct {
        std::string argument;
        PathClass pathClass;
        std::string path;
    } cases[] = {
        {folder, PathClass::Folder, folder},
        {folder + "/../f/", PathClass::Folder, folder},
        {list, PathClass::ListFile, list},
        {other, PathClass::OtherFile, other},
        {dir / "missing", PathClass::Missing, dir / "missing"},
    };
    for (const auto& c : cases) {
        const ClassifiedPath classified = ClassifyPathArgument(c.argument);
        EXPECT_EQ(classified.pathClass, c.pathClass) << c.argument;
        EXPECT_EQ(classified.path, Native(c.path)) << c.argument;
    }
}

// A list file selects its folder and names itself in the third member, while another file selects
// only its folder. Anything inside or named .hidden sets the flag. A missing path and a UNC-style
// network path give empty folder and file members.
TEST(DecidePathArgument, OnDisk) {
    QUIVET_POSIX_ONLY("POSIX roots and path text");
    test::TempDir dir;
    const std::string folder = dir.MakeFolder("f");
    const std::string list = dir.MakeFile("f/list.fl", "x");
    const std::string other = dir.MakeFile("f/x.txt", "x");
    const std::string hiddenChild = dir.MakeFolder(".hidden/child");
    const struct {
        std::string argument;
        PathArgumentAction action;
    } cases[] = {
        {folder, {false, folder, ""}},
        {list, {false, folder, list}},
        {other, {false, folder, ""}},
        {dir / "missing", {false, "", ""}},
        {hiddenChild, {true, hiddenChild, ""}},
        {dir / ".hidden", {true, dir / ".hidden", ""}},
        {"/", {false, "/", ""}},
        {"\\\\server\\share", {false, "", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecidePathArgument(c.argument), c.action) << c.argument;
    }
}

struct FakeCase {
    const char* name;
    std::function<void(test::FakePathInfo&)> setUp;
    std::string argument;
    PathArgumentAction action;
};

class DecideWithAttributes : public testing::TestWithParam<FakeCase> {};

TEST_P(DecideWithAttributes, FollowsTheWalk) {
    test::FakePathInfo paths;
    paths.Add("/data");
    paths.Add("/data/photos");
    paths.Add("/data/photos/a.jpg", PathKind::File);
    paths.Add("/work");
    // Each case then changes the fixed tree; calling Add on a path already present is how a case
    // reaches that entry's attributes.
    GetParam().setUp(paths);
    EXPECT_EQ(DecidePathArgument(GetParam().argument, paths, Lookup), GetParam().action);
}

// A system or unreadable attribute on the folder or any ancestor empties the whole action, while a
// hidden ancestor only sets the flag. An unset %NOPE% stays literal and is still found under
// /work, the folder the relative case resolves against. A backslash argument is skipped even
// though /work/\x exists.
const FakeCase kFakeCases[] = {
    {"plain_folder", [](test::FakePathInfo&) {}, "/data/photos", {false, "/data/photos", ""}},
    {"file_selects_its_folder", [](test::FakePathInfo&) {}, "/data/photos/a.jpg", {false, "/data/photos", ""}},
    {"below_a_system_folder_selects_nothing",
     [](test::FakePathInfo& p) { p.Add("/data").attributes.system = true; },
     "/data/photos",
     {}},
    {"system_folder_itself_selects_nothing",
     [](test::FakePathInfo& p) { p.Add("/data/photos").attributes.system = true; },
     "/data/photos/a.jpg",
     {}},
    {"below_a_hidden_folder_shows_hidden",
     [](test::FakePathInfo& p) { p.Add("/data").attributes.hidden = true; },
     "/data/photos",
     {true, "/data/photos", ""}},
    {"unreadable_attribute_counts_as_system",
     [](test::FakePathInfo& p) { p.Add("/data").unreadableAttributes = true; },
     "/data/photos",
     {}},
    {"environment_reference_expanded", [](test::FakePathInfo&) {}, "%PHOTOS%", {false, "/data/photos", ""}},
    {"relative_to_the_current_folder",
     [](test::FakePathInfo& p) { p.Add("/work/sub"); },
     "sub",
     {false, "/work/sub", ""}},
    {"missing_path_selects_nothing", [](test::FakePathInfo&) {}, "/data/none", {}},
    {"unexpanded_candidate_found_last",
     [](test::FakePathInfo& p) { p.Add("/work/%NOPE%"); },
     "%NOPE%",
     {false, "/work/%NOPE%", ""}},
    {"network_path_skipped", [](test::FakePathInfo& p) { p.Add("/work/\\x"); }, "\\x", {}},
};

// The case name becomes the test name, so each name may hold only letters, digits and underscores,
// as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, DecideWithAttributes, testing::ValuesIn(kFakeCases),
                         [](const testing::TestParamInfo<FakeCase>& info) { return info.param.name; });

} // namespace
} // namespace quivet
