// The committed fixtures read by an independent reader, exiftool, and by ours: the same dates.
#include "media/media_dates.h"
#include "media/media_time_rules.h"
#include "media_test_support.h"
#include "platform/time_zone.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

namespace quivet::test {
namespace {

// The tags asked for, in the order the line answers them ("-" for a missing tag).
enum Tag { kOriginal, kOriginalOffset, kModify, kModifyOffset, kKeysCreation, kMovieCreate, kMovieModify, kOther };
const char* const kArguments = "-ExifIFD:DateTimeOriginal -ExifIFD:OffsetTimeOriginal -IFD0:ModifyDate "
                               "-ExifIFD:OffsetTime -Keys:CreationDate -QuickTime:CreateDate -QuickTime:ModifyDate "
                               "-DateTimeOriginal";

std::string OutputOf(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) {
        output += buffer.data();
    }
    return output;
}

// exiftool prints "YYYY:MM:DD HH:MM:SS" with "+HH:MM" or "Z" after an instant; with -api QuickTimeUTC the movie
// header's times are shown as instants too.
TDateTime Reference(const std::string& text, const std::string& offsetTag, const TimeZone& zone) {
    if (text == "-" || text.size() < 19) {
        return 0;
    }
    const std::string offset = text.size() > 19 ? text.substr(19) : (offsetTag == "-" ? "" : offsetTag);
    return ExifDateToLocal(text.substr(0, 19), offset, zone);
}

TDateTime FirstOf(std::initializer_list<TDateTime> dates) {
    for (const TDateTime date : dates) {
        if (date != 0) {
            return date;
        }
    }
    return 0;
}

TEST(MediaExiftool, SameDatesAsExiftool) {
    if (std::system("exiftool -ver >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "exiftool (libimage-exiftool-perl) is not installed";
    }
    const FixedTimeZone utc(0);
    const std::string folder = std::string(QUIVET_FIXTURES) + "/media";
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        std::istringstream line(OutputOf("TZ=UTC exiftool -T -api QuickTimeUTC " + std::string(kArguments) + " '" +
                                         path + "' 2>/dev/null"));
        std::array<std::string, kOther + 1> tags;
        for (std::string& tag : tags) {
            std::getline(line, tag, '\t');
            while (!tag.empty() && (tag.back() == '\n' || tag.back() == '\r')) {
                tag.pop_back();
            }
        }
        // The capture date: EXIF's original date, Apple's key, the movie header, then what else exiftool calls
        // the original date (Matroska's DateUTC, AVI's IDIT). The image date: EXIF's, then the movie header's.
        TDateTime capture =
            FirstOf({Reference(tags[kOriginal], tags[kOriginalOffset], utc), Reference(tags[kKeysCreation], "", utc),
                     Reference(tags[kMovieCreate], "", utc), Reference(tags[kOther], "", utc)});
        TDateTime image =
            FirstOf({Reference(tags[kModify], tags[kModifyOffset], utc), Reference(tags[kMovieModify], "", utc)});
        capture = capture != 0 ? capture : image;
        image = image != 0 ? image : capture;
        ASSERT_NE(capture, 0) << "exiftool finds no date";
        EXPECT_EQ(Show(ReadMediaDates(SystemFileSystem(), path, utc)), Show({capture, image}));
        ++compared;
    }
    EXPECT_GE(compared, 13);
}

} // namespace
} // namespace quivet::test
