#include "exif/exif_info.h"

#include "exif/tiff_structure.h"

namespace quivet {

namespace {

constexpr std::uint16_t kStartOfImage = 0xFFD8;
constexpr std::uint16_t kApp1 = 0xFFE1;

bool IsAppMarker(std::uint16_t marker) {
    return marker >= 0xFFE0 && marker <= 0xFFEF;
}

// SOF0-SOF15 less DHT (C4), JPG (C8) and DAC (CC), which share the range.
bool IsStartOfFrame(std::uint16_t marker) {
    return marker >= 0xFFC0 && marker <= 0xFFCF && marker != 0xFFC4 && marker != 0xFFC8 && marker != 0xFFCC;
}

std::int64_t Offset(std::uint64_t position) {
    return static_cast<std::int64_t>(position);
}

// The APP1 search proper; a read past the end raises EStreamReadError.
std::int64_t FindApp1(ExifStream& stream, std::int32_t searchBytes) {
    if (stream.ReadWordBigEndian() != kStartOfImage) {
        return -1;
    }
    std::uint16_t marker = stream.ReadWordBigEndian();
    if (IsAppMarker(marker)) {
        // Each step moves at least two bytes on, whatever the length says, so the walk ends.
        while (marker != kApp1 && (marker >> 8) == 0xFF) {
            const std::uint16_t length = stream.ReadWordBigEndian();
            stream.Skip(static_cast<std::int64_t>(length) - 2);
            marker = stream.ReadWordBigEndian();
        }
        return marker == kApp1 ? Offset(stream.Position()) - 2 : -1;
    }
    for (std::int64_t i = 0; i <= searchBytes; ++i) {
        if (stream.ReadByte() != 0xFF) {
            continue;
        }
        if (stream.ReadByte() == 0xE1) {
            return Offset(stream.Position()) - 2;
        }
        stream.Skip(-1);
    }
    return -1;
}

// The TIFF header starts at the first non-zero byte after at least two zero bytes (the segment length's high
// byte and the zeros ending "Exif" in a standard segment); the identifier itself is not compared.
std::uint64_t FindTiffHeader(ExifStream& stream) {
    int zeros = 0;
    for (;;) {
        if (stream.ReadByte() == 0) {
            ++zeros;
        } else if (zeros >= 2) {
            return stream.Position() - 1;
        }
    }
}

} // namespace

TExifInfo::TExifInfo(ByteOpener& fs) : _fs(fs) {}

bool TExifInfo::IsExif(const std::string& fileName) {
    try {
        auto source = _fs.OpenBytes(fileName);
        if (!source) {
            return false;
        }
        ExifStream stream(*source);
        return IsExif(stream);
    } catch (const std::exception&) {
        return false;
    }
}

bool TExifInfo::IsExif(ExifStream& stream) {
    const std::uint64_t start = stream.Position();
    stream.Seek(0);
    const bool found = SearchApp1(stream) > 0;
    stream.Seek(start);
    return found;
}

std::int64_t TExifInfo::SearchApp1(ExifStream& stream) const {
    const std::uint64_t start = stream.Position();
    std::int64_t found = -1;
    try {
        found = FindApp1(stream, FSearchBytes);
    } catch (const EStreamReadError&) {
        found = -1;
    }
    stream.Seek(start);
    return found;
}

void TExifInfo::SetImageFileName(const std::string& fileName) {
    FImageFileName = fileName;
    if (fileName.empty()) {
        return;
    }
    FEntrys.Clear();
    FThmEntrys.Clear();
    auto source = _fs.OpenBytes(fileName);
    if (!source) {
        FJpegHeight = 0;
        FJpegWidth = 0;
        Update();
        Error(kExifErrorFileNotFound);
        return;
    }
    ExifStream stream(*source);
    SetImageFile(fileName, stream);
}

void TExifInfo::SetImageFile(const std::string& fileName, ExifStream& stream) {
    FImageFileName = fileName;
    if (fileName.empty()) {
        return;
    }
    FEntrys.Clear();
    FThmEntrys.Clear();
    // A file cut short before its frame header raises the stream's read error here, as any read of the size would.
    ReadImageSize(stream);
    FApp1Position = SearchApp1(stream);
    if (FApp1Position == -1) {
        Error(kExifErrorNotExif);
        return;
    }
    if (!ReadApp1(stream)) {
        Error(kExifErrorBadStream);
        return;
    }
    Update();
}

void TExifInfo::ReadImageSize(ExifStream& stream) {
    FJpegHeight = 0;
    FJpegWidth = 0;
    stream.Seek(0);
    if (stream.ReadWordBigEndian() == kStartOfImage) {
        // Like the APP1 walk, every step moves at least two bytes on.
        for (;;) {
            const std::uint16_t marker = stream.ReadWordBigEndian();
            const std::uint16_t length = stream.ReadWordBigEndian();
            if (IsStartOfFrame(marker)) {
                stream.Skip(1);
                FJpegHeight = stream.ReadWordBigEndian();
                FJpegWidth = stream.ReadWordBigEndian();
                break;
            }
            stream.Skip(static_cast<std::int64_t>(length) - 2);
        }
    }
    stream.Seek(0);
}

bool TExifInfo::ReadApp1(ExifStream& stream) {
    try {
        stream.Seek(static_cast<std::uint64_t>(FApp1Position) + 2);
        const std::uint64_t cardinalPoint = FindTiffHeader(stream);
        FOffsetCardinalPoint = Offset(cardinalPoint);
        FByteOrder = ReadTiffStructure(stream, cardinalPoint, FEntrys, FThmEntrys);
        return true;
    } catch (const std::exception&) {
        // A damaged structure yields nothing, not the entries read before the damage.
        FEntrys.Clear();
        FThmEntrys.Clear();
        return false;
    }
}

std::string TExifInfo::DateTimeOriginalText() const {
    return FEntrys.TextOf(kTagDateTimeOriginal, TExifIFD::eiExif);
}

std::string TExifInfo::DateTimeText() const {
    return FEntrys.TextOf(kTagDateTime, TExifIFD::eiTIFF);
}

void TExifInfo::Update() {
    if (OnUpdate) {
        OnUpdate(*this);
    }
}

void TExifInfo::Error(std::int32_t code) {
    if (OnError) {
        bool allowError = true;
        OnError(*this, code, allowError);
        if (!allowError) {
            return;
        }
    }
    throw EExifError(code);
}

} // namespace quivet
