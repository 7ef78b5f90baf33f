// Shared helpers of the photo reader's tests: dates from fields and photos written to a temporary folder.
#pragma once

#include "exif/exif_dates.h"
#include "jpeg_builder.h"
#include "temp_dir.h"
#include "vocabulary/date_time.h"

#include <gtest/gtest.h>

#include <string>

namespace quivet::test {

TDateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The dates as text, so that a failure shows them readably.
std::string Show(const TExifDates& dates);

class PhotoTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) const { return _dir.MakeFile(name, bytes); }
    TExifDates Read(const std::string& path) const { return ReadExifDates(SystemFileSystem(), path); }
    TExifDates ReadBytes(const std::string& bytes, const std::string& name = "photo.jpg") const {
        return Read(Write(name, bytes));
    }
    const TempDir& Dir() const { return _dir; }

private:
    TempDir _dir;
};

} // namespace quivet::test
