// CRC-16/ARC (reflected polynomial 0xA001, initial value 0, no final inversion), the checksum of LZH headers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quivet {

// Continues `crc` over `size` bytes; start with 0.
std::uint16_t UpdateCrc16(std::uint16_t crc, const std::uint8_t* data, std::size_t size);

} // namespace quivet
