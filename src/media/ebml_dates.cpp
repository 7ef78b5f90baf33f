#include "media/ebml_dates.h"

#include "exif/exif_stream.h"
#include "media/media_time_rules.h"

#include <bit>
#include <optional>
#include <string>

namespace quivet {

namespace {

// Element IDs (RFC 8794 for EBML, RFC 9559 for Matroska), kept with their length marker bits.
constexpr std::uint32_t kEbmlHeader = 0x1A45DFA3;
constexpr std::uint32_t kDocType = 0x4282;
constexpr std::uint32_t kSegment = 0x18538067;
constexpr std::uint32_t kSeekHead = 0x114D9B74;
constexpr std::uint32_t kSeek = 0x4DBB;
constexpr std::uint32_t kSeekId = 0x53AB;
constexpr std::uint32_t kSeekPosition = 0x53AC;
constexpr std::uint32_t kInfo = 0x1549A966;
constexpr std::uint32_t kDateUtc = 0x4461;

constexpr int kMaxElements = 1024;
constexpr std::uint64_t kMaxDocType = 16;

struct EbmlElement {
    std::uint32_t id = 0;
    std::uint64_t data = 0; // offset of the element's data
    std::uint64_t end = 0;  // offset after it; the parent's end for an element of unknown size
    bool unknownSize = false;
};

// A variable-length number of up to `maxBytes` bytes: the count of leading zero bits of the first byte gives
// the length. Returns the raw value with its marker bit (an ID) or without it (a size), and whether all its
// value bits are set (the size "unknown").
struct VarInt {
    std::uint64_t value = 0;
    bool allOnes = false;
};

std::optional<VarInt> ReadVarInt(ExifStream& stream, int maxBytes, bool keepMarker) {
    const std::uint8_t first = stream.ReadByte();
    const int length = std::countl_zero(first) + 1;
    if (length > maxBytes) {
        return std::nullopt;
    }
    const std::uint8_t marker = static_cast<std::uint8_t>(0x80 >> (length - 1));
    VarInt number;
    number.value = keepMarker ? first : first & (marker - 1);
    bool allOnes = (first & (marker - 1)) == marker - 1;
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = stream.ReadByte();
        allOnes = allOnes && next == 0xFF;
        number.value = (number.value << 8) | next;
    }
    number.allOnes = allOnes;
    return number;
}

class EbmlWalker {
public:
    EbmlWalker(ExifStream& stream, std::uint64_t begin, std::uint64_t end)
        : _stream(stream), _position(begin), _end(std::min(end, stream.Size())) {}

    // The next element; nullopt at the end and, ending the walk, on a malformed header or an element that
    // reaches beyond the range. An element of unknown size reaches to the end of the range.
    std::optional<EbmlElement> Next() {
        if (_position >= _end || _count == kMaxElements) {
            return std::nullopt;
        }
        ++_count;
        _stream.Seek(_position);
        const auto id = ReadVarInt(_stream, 4, true);
        const auto size = id ? ReadVarInt(_stream, 8, false) : std::nullopt;
        if (!size || _stream.Position() > _end) {
            _position = _end;
            return std::nullopt;
        }
        EbmlElement element;
        element.id = static_cast<std::uint32_t>(id->value);
        element.data = _stream.Position();
        element.unknownSize = size->allOnes;
        if (element.unknownSize) {
            element.end = _end;
        } else if (size->value <= _end - element.data) {
            element.end = element.data + size->value;
        } else {
            _position = _end;
            return std::nullopt;
        }
        // An element of unknown size leaves nothing after it at this level that could be found by its size.
        _position = element.unknownSize ? _end : element.end;
        return element;
    }

private:
    ExifStream& _stream;
    std::uint64_t _position;
    std::uint64_t _end;
    int _count = 0;
};

std::uint64_t ReadUnsigned(ExifStream& stream, const EbmlElement& element) {
    std::uint64_t value = 0;
    stream.Seek(element.data);
    for (std::uint64_t i = element.data; i < element.end; ++i) {
        value = (value << 8) | stream.ReadByte();
    }
    return value;
}

bool IsMatroska(ExifStream& stream, const EbmlElement& header) {
    EbmlWalker fields(stream, header.data, header.end);
    while (auto field = fields.Next()) {
        if (field->id == kDocType && field->end - field->data <= kMaxDocType) {
            std::string docType(static_cast<std::size_t>(field->end - field->data), '\0');
            stream.Seek(field->data);
            stream.Read(docType.data(), docType.size());
            docType.resize(docType.find('\0') == std::string::npos ? docType.size() : docType.find('\0'));
            return docType == "matroska" || docType == "webm";
        }
    }
    return false;
}

// Where the seek head says the segment information lies (its position counts from the segment's data).
std::optional<std::uint64_t> SeekInfoPosition(ExifStream& stream, const EbmlElement& seekHead,
                                              std::uint64_t segmentData) {
    EbmlWalker seeks(stream, seekHead.data, seekHead.end);
    while (auto seek = seeks.Next()) {
        if (seek->id != kSeek) {
            continue;
        }
        std::optional<std::uint64_t> id;
        std::optional<std::uint64_t> position;
        EbmlWalker entries(stream, seek->data, seek->end);
        while (auto entry = entries.Next()) {
            if (entry->end - entry->data > 8) {
                continue;
            }
            if (entry->id == kSeekId) {
                id = ReadUnsigned(stream, *entry);
            } else if (entry->id == kSeekPosition) {
                position = ReadUnsigned(stream, *entry);
            }
        }
        if (id == kInfo && position && *position < stream.Size() - segmentData) {
            return segmentData + *position;
        }
    }
    return std::nullopt;
}

void AppendDateUtc(ExifStream& stream, const EbmlElement& info, const TimeZone& zone, MediaDateFields& fields) {
    EbmlWalker entries(stream, info.data, info.end);
    while (auto entry = entries.Next()) {
        if (entry->id != kDateUtc || entry->end - entry->data != 8) {
            continue;
        }
        const auto nanoseconds = static_cast<std::int64_t>(ReadUnsigned(stream, *entry));
        std::int64_t seconds = nanoseconds / 1000000000;
        std::int64_t rest = nanoseconds % 1000000000;
        if (rest < 0) {
            rest += 1000000000;
            --seconds;
        }
        fields.push_back({"DateUTC", std::to_string(nanoseconds),
                          UnixTimeToLocal(seconds + kSeconds1970To2001, rest, zone), MediaDateRole::Capture, 0});
        return;
    }
}

} // namespace

MediaDateFields ReadEbmlDates(ByteSource& source, const TimeZone& zone) {
    MediaDateFields fields;
    ExifStream stream(source);
    EbmlWalker top(stream, 0, stream.Size());
    const auto header = top.Next();
    if (!header || header->id != kEbmlHeader || header->unknownSize || !IsMatroska(stream, *header)) {
        return fields;
    }
    const auto segment = top.Next();
    if (!segment || segment->id != kSegment) {
        return fields;
    }
    // The information usually comes first; when clusters come before it, the seek head says where it is.
    std::optional<std::uint64_t> infoPosition;
    EbmlWalker children(stream, segment->data, segment->end);
    while (auto child = children.Next()) {
        if (child->id == kInfo) {
            AppendDateUtc(stream, *child, zone, fields);
            return fields;
        }
        if (child->id == kSeekHead && !infoPosition) {
            infoPosition = SeekInfoPosition(stream, *child, segment->data);
        }
        if (child->unknownSize && infoPosition) {
            break;
        }
    }
    if (infoPosition) {
        EbmlWalker atInfo(stream, *infoPosition, segment->end);
        if (const auto info = atInfo.Next(); info && info->id == kInfo) {
            AppendDateUtc(stream, *info, zone, fields);
        }
    }
    return fields;
}

} // namespace quivet
