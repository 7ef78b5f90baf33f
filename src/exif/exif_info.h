// TExifInfo: finds a JPEG's APP1 segment and reads the TIFF structure inside it, up to the two date texts.
#pragma once

#include "exif/exif_entry.h"
#include "exif/exif_error.h"
#include "exif/exif_stream.h"
#include "platform/file_system.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quivet {

class TExifInfo;

// Called with the error code and AllowError true; setting AllowError to false returns quietly instead of raising.
using TExifReadErrorEvent = std::function<void(TExifInfo& sender, std::int32_t errCode, bool& allowError)>;
using TExifNotifyEvent = std::function<void(TExifInfo& sender)>;

// Tags read on the way to the dates.
enum : std::uint16_t {
    kTagDateTime = 0x0132,
    kTagExifPointer = 0x8769,
    kTagGpsPointer = 0x8825,
    kTagDateTimeOriginal = 0x9003,
    kTagInteroperabilityPointer = 0xA005,
};

class TExifInfo {
public:
    explicit TExifInfo(ByteOpener& fs = SystemFileSystem());

    std::int32_t SearchBytes() const { return FSearchBytes; }
    // A negative value is stored as 0.
    void SetSearchBytes(std::int32_t value) { FSearchBytes = value < 0 ? 0 : value; }

    // True when the file holds an APP1 marker where the search looks; never raises.
    bool IsExif(const std::string& fileName);
    bool IsExif(ExifStream& stream);

    const std::string& ImageFileName() const { return FImageFileName; }
    // Reads the file's EXIF data into the entry lists; failures go through OnError.
    void SetImageFileName(const std::string& fileName);
    // The same on a file already open, so that a caller can search and read with one open.
    void SetImageFile(const std::string& fileName, ExifStream& stream);

    // The ASCII values of DateTimeOriginal (Exif IFD) and DateTime (IFD0); empty when absent or of another type.
    std::string DateTimeOriginalText() const;
    std::string DateTimeText() const;

    std::int64_t App1Position() const { return FApp1Position; }
    std::int64_t OffsetCardinalPoint() const { return FOffsetCardinalPoint; }
    std::uint16_t ByteOrder() const { return FByteOrder; }
    const TEntryItems& Entrys() const { return FEntrys; }
    const TEntryItems& ThmEntrys() const { return FThmEntrys; }
    std::int32_t JpegHeight() const { return FJpegHeight; }
    std::int32_t JpegWidth() const { return FJpegWidth; }

    TExifReadErrorEvent OnError;
    TExifNotifyEvent OnUpdate;

private:
    // The offset of the APP1 marker's 0xFF byte, or -1; the stream's position is kept.
    std::int64_t SearchApp1(ExifStream& stream) const;
    void ReadImageSize(ExifStream& stream);
    bool ReadApp1(ExifStream& stream);
    void Update();
    void Error(std::int32_t code);

    ByteOpener& _fs;
    std::string FImageFileName;
    std::int32_t FSearchBytes = 16;
    std::int64_t FApp1Position = -1;
    std::int64_t FOffsetCardinalPoint = 0;
    std::uint16_t FByteOrder = 0;
    TEntryItems FEntrys;
    TEntryItems FThmEntrys;
    std::int32_t FJpegHeight = 0;
    std::int32_t FJpegWidth = 0;
};

} // namespace quivet
