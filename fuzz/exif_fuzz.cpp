// Fuzz target for the EXIF date reader: every input is read as a photo, by ReadExifDates and by TExifInfo.
#include "exif/exif_date_text.h"
#include "exif/exif_dates.h"
#include "exif/exif_info.h"
#include "input_file_system.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

using namespace quivet;
using fuzz::InputFileSystem;

bool IsRealDate(TDateTime t) {
    // 0001-01-01 to 9999-12-31 23:59:59.
    return t >= -693593.0 && t < 2958466.0;
}

void CheckDates(const TExifDates& dates) {
    const bool none = dates.CaptureDate == 0 && dates.ImageDate == 0;
    if (!none && (!IsRealDate(dates.CaptureDate) || !IsRealDate(dates.ImageDate) || dates.CaptureDate == 0 ||
                  dates.ImageDate == 0)) {
        __builtin_trap();
    }
}

void CheckEntries(const TEntryItems& items) {
    for (std::size_t i = 0; i < items.Count(); ++i) {
        const TEntryItem& item = items[i];
        if (ExifTypeSize(item.FFormat) == 0) {
            __builtin_trap(); // undefined field types are skipped, never kept
        }
        const std::size_t held = item.FDatas.Integers.size() + item.FDatas.Reals.size();
        if (item.FFormat != kExifAscii && held < item.FDataCount) {
            __builtin_trap();
        }
    }
}

// A component as a program that sets a handler would use it: errors come back quietly.
void ReadWithHandler(InputFileSystem& fs, std::size_t size) {
    TExifInfo info(fs);
    info.SetSearchBytes(static_cast<std::int32_t>(size % 64) - 8);
    info.OnError = [](TExifInfo&, std::int32_t, bool& allowError) { allowError = false; };
    const bool found = info.IsExif("input.jpg");
    try {
        info.SetImageFileName("input.jpg");
    } catch (const EStreamReadError&) {
        // A file cut before its frame header: the read of the image size fails as a stream read.
        return;
    }
    if (found != (info.App1Position() > 0) || info.App1Position() >= static_cast<std::int64_t>(size)) {
        __builtin_trap();
    }
    CheckEntries(info.Entrys());
    CheckEntries(info.ThmEntrys());
    CheckDates(ExifDatesFromTexts(info.DateTimeOriginalText(), info.DateTimeText()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputFileSystem fs(data, size);
    CheckDates(ReadExifDates(fs, "input.jpg"));
    ReadWithHandler(fs, size);
    return 0;
}
