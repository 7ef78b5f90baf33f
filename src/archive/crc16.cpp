/*
 * Builds the 256-entry lookup table at compile time from polynomial 0xA001 and updates a CRC one
 * byte per step through it.
 */
#include "archive/crc16.h"

#include <array>

namespace quivet {
namespace {

constexpr std::array<std::uint16_t, 256> MakeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) {
            // Shifts right; when the bit shifted out was 1, the polynomial is XORed in.
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

} // namespace

std::uint16_t UpdateCrc16(std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        // The low byte XOR the data byte picks the entry, which is XORed with the CRC shifted down
        // a byte.
        crc = static_cast<std::uint16_t>(kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
    }
    return crc;
}

} // namespace quivet
