/*
 * Picks a date reader by the path's extension, opens the file and runs that reader, turning any
 * exception into an empty result. FormatOf finds the kFormats entry whose extension ends the path
 * in any letter case, so HasMediaExtension, InspectMediaDates and ReadMediaDates agree on which
 * files count. ReadMediaDates then condenses the fields into the date pair.
 */
#include "media/media_dates.h"

#include "media/ebml_dates.h"
#include "media/iso_media_dates.h"
#include "media/png_dates.h"
#include "media/raf_dates.h"
#include "media/riff_dates.h"
#include "media/tiff_raw_dates.h"
#include "vocabulary/text_case.h"

#include <array>
#include <string_view>

namespace quivet {

namespace {

using MediaReader = MediaDateFields (*)(ByteSource&, const TimeZone&);

struct MediaFormat {
    std::string_view extension;
    MediaReader read;
};

// The count 38 must equal the entries listed. Each extension holds its only dot at its start, so
// none ends another, and the order of entries does not change which one matches.
constexpr std::array<MediaFormat, 38> kFormats = {{
    {".tif", ReadTiffRawDates},  {".tiff", ReadTiffRawDates},  {".cr2", ReadTiffRawDates},
    {".nef", ReadTiffRawDates},  {".nrw", ReadTiffRawDates},   {".arw", ReadTiffRawDates},
    {".sr2", ReadTiffRawDates},  {".srf", ReadTiffRawDates},   {".dng", ReadTiffRawDates},
    {".orf", ReadTiffRawDates},  {".rw2", ReadTiffRawDates},   {".rwl", ReadTiffRawDates},
    {".pef", ReadTiffRawDates},  {".srw", ReadTiffRawDates},   {".erf", ReadTiffRawDates},
    {".3fr", ReadTiffRawDates},  {".iiq", ReadTiffRawDates},   {".mef", ReadTiffRawDates},
    {".mos", ReadTiffRawDates},  {".kdc", ReadTiffRawDates},   {".dcr", ReadTiffRawDates},
    {".raf", ReadRafDates},      {".heic", ReadIsoMediaDates}, {".heif", ReadIsoMediaDates},
    {".hif", ReadIsoMediaDates}, {".avif", ReadIsoMediaDates}, {".cr3", ReadIsoMediaDates},
    {".mp4", ReadIsoMediaDates}, {".m4v", ReadIsoMediaDates},  {".mov", ReadIsoMediaDates},
    {".3gp", ReadIsoMediaDates}, {".3g2", ReadIsoMediaDates},  {".jxl", ReadJpegXlDates},
    {".png", ReadPngDates},      {".webp", ReadWebpDates},     {".avi", ReadAviDates},
    {".mkv", ReadEbmlDates},     {".webm", ReadEbmlDates},
}};

const MediaFormat* FormatOf(const std::string& path) {
    for (const MediaFormat& format : kFormats) {
        if (EndsWithIgnoringCase(path, format.extension)) {
            return &format;
        }
    }
    return nullptr;
}

} // namespace

bool HasMediaExtension(const std::string& path) {
    return FormatOf(path) != nullptr;
}

MediaDateFields InspectMediaDates(ByteOpener& fs, const std::string& path, const TimeZone& zone) {
    const MediaFormat* format = FormatOf(path);
    if (format == nullptr) {
        return {};
    }
    try {
        auto source = fs.OpenBytes(path);
        // A file that does not open gives no fields. A reader that raises, such as
        // EStreamReadError on a box that leaves the file, is caught below.
        return source ? format->read(*source, zone) : MediaDateFields{};
    } catch (...) {
        // A damaged file gives no dates at all, not those read before the damage.
        return {};
    }
}

TExifDates ReadMediaDates(ByteOpener& fs, const std::string& path, const TimeZone& zone) {
    return ResolveMediaDates(InspectMediaDates(fs, path, zone));
}

} // namespace quivet
