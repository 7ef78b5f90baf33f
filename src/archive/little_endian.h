// Little-endian integers read from raw archive bytes, whatever the host's byte order.
#pragma once

#include <cstdint>

namespace quivet {

inline std::uint16_t ReadUInt16LE(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadUInt32LE(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(ReadUInt16LE(p)) | (static_cast<std::uint32_t>(ReadUInt16LE(p + 2)) << 16);
}

inline std::uint64_t ReadUInt64LE(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(ReadUInt32LE(p)) | (static_cast<std::uint64_t>(ReadUInt32LE(p + 4)) << 32);
}

} // namespace quivet
