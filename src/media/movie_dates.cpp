#include "media/movie_dates.h"

#include "media/media_time_rules.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace quivet {

namespace {

constexpr std::string_view kCreationDateKey = "com.apple.quicktime.creationdate";
// Longer values are no date; reading stops there whatever the box declares.
constexpr std::uint64_t kMaxValueBytes = 64;
constexpr std::uint32_t kMaxKeys = 4096;
// The "data" box's type indicator for UTF-8 text (QuickTime File Format, well-known types).
constexpr std::uint32_t kUtf8Type = 1;

std::string ReadText(ExifStream& stream, std::uint64_t from, std::uint64_t end) {
    std::string text(static_cast<std::size_t>(std::min(end - std::min(end, from), kMaxValueBytes)), '\0');
    stream.Seek(from);
    stream.Read(text.data(), text.size());
    return text;
}

// The 1-based index of Apple's creation date key in the keys box (QuickTime metadata, "mdta" namespace).
std::optional<std::uint32_t> FindCreationDateKey(ExifStream& stream, const IsoBox& keys) {
    stream.Seek(keys.payload + 4); // version and flags
    const std::uint32_t count = stream.Read32(true);
    std::uint64_t position = stream.Position();
    for (std::uint32_t index = 1; index <= count && index <= kMaxKeys && position + 8 <= keys.end; ++index) {
        stream.Seek(position);
        const std::uint32_t size = stream.Read32(true);
        const std::uint32_t keyNamespace = stream.Read32(true);
        if (size < 8 || size > keys.end - position) {
            return std::nullopt;
        }
        if (keyNamespace == FourCc("mdta") && size - 8 == kCreationDateKey.size() &&
            ReadText(stream, position + 8, position + size) == kCreationDateKey) {
            return index;
        }
        position += size;
    }
    return std::nullopt;
}

// The UTF-8 value of the ilst item for key `index`.
std::optional<std::string> FindKeyValue(ExifStream& stream, const IsoBox& ilst, std::uint32_t index) {
    IsoBoxWalker items(stream, ilst);
    while (auto item = items.Next()) {
        if (item->type != index) {
            continue;
        }
        const auto data = FindChildBox(stream, *item, FourCc("data"));
        if (!data || data->end - data->payload < 8) {
            return std::nullopt;
        }
        stream.Seek(data->payload);
        if ((stream.Read32(true) & 0x00FFFFFF) != kUtf8Type) {
            return std::nullopt;
        }
        return ReadText(stream, data->payload + 8, data->end);
    }
    return std::nullopt;
}

// QuickTime's meta box holds its children at once; the ISO form is a full box with version and flags first.
std::uint64_t MetaChildrenSkip(ExifStream& stream, const IsoBox& meta) {
    if (meta.end - meta.payload < 4) {
        return 0;
    }
    stream.Seek(meta.payload);
    return stream.Read32(true) == 0 ? 4 : 0;
}

std::optional<std::string> CreationDateIn(ExifStream& stream, const IsoBox& meta) {
    const std::uint64_t skip = MetaChildrenSkip(stream, meta);
    const auto keys = FindChildBox(stream, meta, FourCc("keys"), skip);
    const auto index = keys ? FindCreationDateKey(stream, *keys) : std::nullopt;
    const auto ilst = index ? FindChildBox(stream, meta, FourCc("ilst"), skip) : std::nullopt;
    return ilst ? FindKeyValue(stream, *ilst, *index) : std::nullopt;
}

// Apple's cameras keep the keys in moov/meta; other writers (ffmpeg among them) in moov/udta/meta.
void AppendCreationDateKey(ExifStream& stream, const IsoBox& moov, const TimeZone& zone, int group,
                           MediaDateFields& fields) {
    std::optional<std::string> value;
    if (const auto meta = FindChildBox(stream, moov, FourCc("meta"))) {
        value = CreationDateIn(stream, *meta);
    }
    if (!value) {
        const auto udta = FindChildBox(stream, moov, FourCc("udta"));
        const auto meta = udta ? FindChildBox(stream, *udta, FourCc("meta")) : std::nullopt;
        value = meta ? CreationDateIn(stream, *meta) : std::nullopt;
    }
    if (value) {
        fields.push_back(
            {std::string(kCreationDateKey), *value, IsoDateToLocal(*value, zone), MediaDateRole::Capture, group});
    }
}

MediaDateField MovieHeaderField(const char* name, std::uint64_t seconds, MediaDateRole role, const TimeZone& zone,
                                int group) {
    // Beyond any year a date can hold; keeps the subtraction below in range.
    const bool readable = seconds != 0 && seconds < (std::uint64_t{1} << 40);
    const TDateTime local =
        readable ? UnixTimeToLocal(static_cast<std::int64_t>(seconds) - kSeconds1904To1970, 0, zone) : 0;
    return {name, std::to_string(seconds), local, role, group};
}

// The movie header box (ISO/IEC 14496-12, 8.2.2): version 1 stores 64-bit times, version 0 32-bit ones.
void AppendMovieHeader(ExifStream& stream, const IsoBox& moov, const TimeZone& zone, int group,
                       MediaDateFields& fields) {
    const auto mvhd = FindChildBox(stream, moov, FourCc("mvhd"));
    if (!mvhd) {
        return;
    }
    stream.Seek(mvhd->payload);
    const std::uint8_t version = stream.ReadByte();
    stream.Skip(3); // flags
    const std::uint64_t creation = version == 1 ? stream.Read64(true) : stream.Read32(true);
    const std::uint64_t modification = version == 1 ? stream.Read64(true) : stream.Read32(true);
    if (stream.Position() > mvhd->end) {
        return;
    }
    fields.push_back(MovieHeaderField("mvhd creation_time", creation, MediaDateRole::Capture, zone, group));
    fields.push_back(MovieHeaderField("mvhd modification_time", modification, MediaDateRole::Image, zone, group));
}

} // namespace

void AppendMovieDateFields(ExifStream& stream, const IsoBox& moov, const TimeZone& zone, int group,
                           MediaDateFields& fields) {
    AppendCreationDateKey(stream, moov, zone, group, fields);
    AppendMovieHeader(stream, moov, zone, group, fields);
}

} // namespace quivet
