/*
 * Finds dates in RIFF files. A walker steps over the chunks of a byte range, and each reader first
 * checks the "RIFF" header and form type, then walks from byte 12 to the form's end. WebP hands
 * its first EXIF chunk to the shared EXIF reader. AVI looks for an IDIT chunk at the top or inside
 * the hdrl list and parses its text in EXIF or ctime form.
 */
#include "media/riff_dates.h"

#include "exif/exif_stream.h"
#include "media/exif_date_fields.h"
#include "media/iso_box_walker.h"
#include "media/media_time_rules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace quivet {

namespace {

constexpr int kMaxChunks = 4096;
constexpr std::uint64_t kMaxDateText = 64;

struct RiffChunk {
    std::uint32_t id = 0;
    std::uint64_t payload = 0;
    std::uint64_t size = 0;
};

// The chunks of [begin, end): four-character id, 32-bit little-endian size, the data padded to an even length.
class RiffChunkWalker {
public:
    // The end is clamped to the stream, so a header that claims more than the file holds just ends
    // the walk at the file's end.
    RiffChunkWalker(ExifStream& stream, std::uint64_t begin, std::uint64_t end)
        : _stream(stream), _position(begin), _end(std::min(end, stream.Size())) {}

    std::optional<RiffChunk> Next() {
        // Eight bytes are needed for id and size. The 4096-chunk bound ends the walk on a file of
        // tiny chunks.
        if (_position >= _end || _end - _position < 8 || _count == kMaxChunks) {
            return std::nullopt;
        }
        ++_count;
        _stream.Seek(_position);
        RiffChunk chunk;
        chunk.id = _stream.Read32(true);
        chunk.size = _stream.Read32(false);
        chunk.payload = _position + 8;
        // A chunk that runs past the end stops the walk for good: the position jumps to the end,
        // so later calls also return nullopt.
        if (chunk.size > _end - chunk.payload) {
            _position = _end;
            return std::nullopt;
        }
        // Odd sizes carry one pad byte: a 5-byte chunk at 12 has its payload at 20, and the next
        // chunk starts at 26.
        _position = chunk.payload + chunk.size + (chunk.size & 1);
        return chunk;
    }

private:
    ExifStream& _stream;
    std::uint64_t _position;
    std::uint64_t _end;
    int _count = 0;
};

// The end of the RIFF form when the file is "RIFF", size, `form`; nullopt for any other file.
std::optional<std::uint64_t> RiffFormEnd(ExifStream& stream, std::uint32_t form) {
    if (stream.Size() < 12) {
        return std::nullopt;
    }
    stream.Seek(0);
    const std::uint32_t riff = stream.Read32(true);
    const std::uint64_t size = stream.Read32(false);
    if (riff != FourCc("RIFF") || stream.Read32(true) != form) {
        return std::nullopt;
    }
    // The size field counts from byte 8, so a size of 1000 puts the form's end at 1008.
    return 8 + size;
}

std::string ReadDateText(ExifStream& stream, const RiffChunk& chunk) {
    // At most 64 bytes are read. Trailing blanks, NULs, CR and LF are then cut, and a chunk of
    // nothing but padding yields an empty string.
    std::string text(static_cast<std::size_t>(std::min(chunk.size, kMaxDateText)), '\0');
    stream.Seek(chunk.payload);
    stream.Read(text.data(), text.size());
    // The view is given an explicit length of 4 so that the NUL is part of the set.
    const std::size_t end = text.find_last_not_of(std::string_view(" \0\r\n", 4));
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

std::optional<RiffChunk> FindIdit(ExifStream& stream, std::uint64_t begin, std::uint64_t end) {
    RiffChunkWalker top(stream, begin, end);
    while (auto chunk = top.Next()) {
        if (chunk->id == FourCc("IDIT")) {
            return chunk;
        }
        // A LIST shorter than 4 bytes has no room for its list type and is skipped.
        if (chunk->id != FourCc("LIST") || chunk->size < 4) {
            continue;
        }
        stream.Seek(chunk->payload);
        if (stream.Read32(true) != FourCc("hdrl")) {
            continue; // the movi list and the index are passed over by their sizes
        }
        RiffChunkWalker header(stream, chunk->payload + 4, chunk->payload + chunk->size);
        while (auto inner = header.Next()) {
            if (inner->id == FourCc("IDIT")) {
                return inner;
            }
        }
    }
    return std::nullopt;
}

int MonthOf(std::string_view name) {
    static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (kMonths[i] == name) {
            return static_cast<int>(i) + 1;
        }
    }
    // Returns 0 for an unknown name; the match is exact and case-sensitive.
    return 0;
}

} // namespace

TDateTime AviDateTextToLocal(const std::string& text) {
    // The EXIF form is tried first; a zero result falls through to the ctime form.
    if (const TDateTime exifForm = ExifWallClockDate(text)) {
        return exifForm;
    }
    // "Www Mmm dd hh:mm:ss yyyy": the day may be padded with a blank, as ctime pads it.
    std::string padded = text;
    // Example: "Mon Jan  2 15:04:05 2006" becomes "Mon Jan 02 15:04:05 2006", which the fixed
    // positions below then read.
    if (padded.size() > 8 && padded[8] == ' ') {
        padded[8] = '0';
    }
    const std::string_view t = padded;
    DateTimeFields f;
    if (t.size() != 24 || t[3] != ' ' || t[7] != ' ' || t[10] != ' ' || t[13] != ':' || t[16] != ':' || t[19] != ' ' ||
        !ReadDecimalDigits(t, 8, 2, f.day) || !ReadDecimalDigits(t, 11, 2, f.hour) ||
        !ReadDecimalDigits(t, 14, 2, f.minute) || !ReadDecimalDigits(t, 17, 2, f.second) ||
        !ReadDecimalDigits(t, 20, 4, f.year)) {
        return 0;
    }
    f.month = MonthOf(t.substr(4, 3));
    // An unknown month name, or a date that EncodeDateTime rejects, gives 0.
    return f.month == 0 ? 0 : EncodeDateTime(f).value_or(0);
}

MediaDateFields ReadWebpDates(ByteSource& source, const TimeZone& zone) {
    MediaDateFields fields;
    ExifStream stream(source);
    const auto end = RiffFormEnd(stream, FourCc("WEBP"));
    if (!end) {
        return fields;
    }
    RiffChunkWalker chunks(stream, 12, *end);
    while (auto chunk = chunks.Next()) {
        if (chunk->id == FourCc("EXIF")) {
            AppendEmbeddedExifFields(source, {chunk->payload, chunk->size}, TExifIFD::eiTIFF, zone, 0, fields);
            break;
        }
    }
    return fields;
}

MediaDateFields ReadAviDates(ByteSource& source, const TimeZone&) {
    MediaDateFields fields;
    ExifStream stream(source);
    const auto end = RiffFormEnd(stream, FourCc("AVI "));
    const auto idit = end ? FindIdit(stream, 12, *end) : std::nullopt;
    if (idit) {
        const std::string text = ReadDateText(stream, *idit);
        // The field keeps the trimmed text even when it parses to 0.
        fields.push_back({"IDIT", text, AviDateTextToLocal(text), MediaDateRole::Capture, 0});
    }
    return fields;
}

} // namespace quivet
