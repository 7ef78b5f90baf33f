#include "platform/legacy_code_page.h"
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

// What the Windows conversion of code page 932 gives, byte sequence by byte sequence.
TEST(TextCodec, CodePage932LossyReadsLikeWindows) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string text;
        bool defined;
    } cases[] = {
        {"\x82\xA0\xB1", "あｱ", true},
        {"\xE4\x2E", replacement + ".", false},                         // the "." after a stray lead byte survives
        {"\x81\r\n", replacement + "\r\n", false},                      // and so does a line break
        {"a\x82", "a" + replacement, false},                            // a lead byte at the very end
        {"\x85\x40z", replacement + "z", false},                        // an undefined pair is one character
        {"\x80", "\xC2\x80", true},                                     // U+0080
        {"\xA0", "\xEF\xA3\xB0", true},                                 // U+F8F0
        {"\xFD\xFE\xFF", "\xEF\xA3\xB1\xEF\xA3\xB2\xEF\xA3\xB3", true}, // U+F8F1-U+F8F3
        {"", "", true},
    };
    for (const Case& c : cases) {
        bool defined = false;
        EXPECT_EQ(DecodeCodePage932Lossy(c.bytes, defined), c.text) << c.bytes;
        EXPECT_EQ(defined, c.defined) << c.bytes;
        EXPECT_EQ(DecodeCodePage932(c.bytes), c.defined ? std::optional<std::string>(c.text) : std::nullopt) << c.bytes;
    }
}

TEST(TextCodec, InvalidUtf8IsRecognised) {
    EXPECT_TRUE(IsValidUtf8("abc 写真"));
    EXPECT_FALSE(IsValidUtf8("\x8E\xCA"));
    EXPECT_FALSE(IsValidUtf8("\xE5\x86"));
}

} // namespace quivet
