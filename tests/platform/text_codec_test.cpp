#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace quivet {

TEST(TextCodec, Utf16RoundTripKeepsJapaneseAndSurrogatePairs) {
    const std::string text = "写真/2021 \xF0\x9F\x93\xB7";
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    EXPECT_EQ(Utf8ToUtf16(text).size(), 10u);
}

TEST(TextCodec, CodePage932DecodesShiftJis) {
    EXPECT_EQ(DecodeCodePage932("\x8E\xCA\x90\x5E"), std::optional<std::string>("写真"));
    EXPECT_EQ(DecodeCodePage932("abc"), std::optional<std::string>("abc"));
}

TEST(TextCodec, InvalidUtf8IsRecognised) {
    EXPECT_TRUE(IsValidUtf8("abc 写真"));
    EXPECT_FALSE(IsValidUtf8("\x8E\xCA"));
    EXPECT_FALSE(IsValidUtf8("\xE5\x86"));
}

} // namespace quivet
