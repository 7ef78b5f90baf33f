/*
 * Decodes the fixed-size little-endian ZIP and LZH header records into their structs, and splits a
 * DOS date-time value into its two halves. Each FromBytes reads every field at a fixed byte offset
 * from the pointer it is given, so the caller must supply at least the type's kSize bytes. The
 * last field read ends exactly at kSize: 28 + 2 = 30 for the local header, 42 + 4 = 46 for the
 * central header and 24 + 2 = 26 for the LZH header.
 */
#include "archive/zip_records.h"

#include "archive/little_endian.h"

#include <algorithm>

namespace quivet {

// Undoes Value(): the low word becomes Time and the high word becomes Date, so 0x12345678 gives
// Time 0x5678 and Date 0x1234.
TLastModFile TLastModFile::FromValue(std::uint32_t value) {
    return {static_cast<std::uint16_t>(value & 0xFFFF), static_cast<std::uint16_t>(value >> 16)};
}

TLocalFileHeader TLocalFileHeader::FromBytes(const std::uint8_t* b) {
    TLocalFileHeader h;
    h.LocalFileHeaderSignature = ReadUInt32LE(b);
    h.VersionNeededToExtract = ReadUInt16LE(b + 4);
    h.GeneralPurposeBitFlag = ReadUInt16LE(b + 6);
    h.CompressionMethod = ReadUInt16LE(b + 8);
    h.LastModFileDateTime = ReadUInt32LE(b + 10);
    h.CRC32 = ReadUInt32LE(b + 14);
    h.CompressedSize = ReadUInt32LE(b + 18);
    h.UncompressedSize = ReadUInt32LE(b + 22);
    h.FileNameLength = ReadUInt16LE(b + 26);
    h.ExtraFieldLength = ReadUInt16LE(b + 28);
    return h;
}

TFileHeader TFileHeader::FromBytes(const std::uint8_t* b) {
    TFileHeader h;
    h.CentralFileHeaderSignature = ReadUInt32LE(b);
    h.VersionMadeBy = ReadUInt16LE(b + 4);
    h.VersionNeededToExtract = ReadUInt16LE(b + 6);
    h.GeneralPurposeBitFlag = ReadUInt16LE(b + 8);
    h.CompressionMethod = ReadUInt16LE(b + 10);
    h.LastModFileDateTime = ReadUInt32LE(b + 12);
    h.CRC32 = ReadUInt32LE(b + 16);
    h.CompressedSize = ReadUInt32LE(b + 20);
    h.UncompressedSize = ReadUInt32LE(b + 24);
    h.FileNameLength = ReadUInt16LE(b + 28);
    h.ExtraFieldLength = ReadUInt16LE(b + 30);
    h.FileCommentLength = ReadUInt16LE(b + 32);
    h.DiskNumberStart = ReadUInt16LE(b + 34);
    h.InternalFileAttributes = ReadUInt16LE(b + 36);
    h.ExternalFileAttributes = ReadUInt32LE(b + 38);
    h.RelativeOffsetOfLocalHeader = ReadUInt32LE(b + 42);
    return h;
}

TLzhHeader2 TLzhHeader2::FromBytes(const std::uint8_t* b) {
    TLzhHeader2 h;
    h.Length = ReadUInt16LE(b);
    // The five method bytes at offsets 2 to 6 are copied as they are, with no terminator, which is
    // why Method() views all five.
    std::copy(b + 2, b + 7, h.Kind.begin());
    h.CompressedSize = ReadUInt32LE(b + 7);
    h.UncompressedSize = ReadUInt32LE(b + 11);
    h.LastModFileDateTime = ReadUInt32LE(b + 15);
    // Filler and Level are single bytes, so the 32-bit date at offset 15 is followed by byte 19
    // and byte 20, and the 16-bit CRC16 comes after them at 21.
    h.Filler = b[19];
    h.Level = b[20];
    h.CRC16 = ReadUInt16LE(b + 21);
    h.OS = b[23];
    h.ExtLength = ReadUInt16LE(b + 24);
    return h;
}

} // namespace quivet
