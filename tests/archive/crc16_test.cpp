/*
 * Checks the table-driven UpdateCrc16 against the published CRC-16/ARC check value and against the
 * bitwise ReferenceCrc16, including a CRC continued from an earlier piece's result.
 */
#include "archive/crc16.h"

#include "archive_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace quivet {
namespace {

std::uint16_t TableCrc(const std::string& bytes, std::uint16_t start = 0) {
    return UpdateCrc16(start, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(Crc16, GivesThePublishedCheckValueOfCrc16Arc) {
    EXPECT_EQ(TableCrc("123456789"), 0xBB3D);
}

TEST(Crc16, TableAgreesWithTheBitwiseRuleAndContinuesAcrossPieces) {
    std::string bytes;
    for (int i = 0; i < 512; ++i) {
        bytes += static_cast<char>((i * 37 + 11) & 0xFF);
    }
    EXPECT_EQ(TableCrc(bytes), test::ReferenceCrc16(bytes));
    // Continuing from the first 200 bytes' CRC must equal one pass over all 512.
    EXPECT_EQ(TableCrc(bytes.substr(200), TableCrc(bytes.substr(0, 200))), test::ReferenceCrc16(bytes));
}

} // namespace
} // namespace quivet
