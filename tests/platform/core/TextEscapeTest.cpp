// A text shown in a message: every control character, invisible character and byte that is not
// UTF-8 is written as an escape that names it, everything else is kept, and what comes out is
// always valid UTF-8 free of control characters, whatever went in.
#include "platform/core/TextEscape.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(TextEscapeTest, ControlInvisibleAndInvalidBytesAreEscaped) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"dipolo.qvn", "dipolo.qvn"},
        {"año/cargas é 😀.qvn", "año/cargas é 😀.qvn"},
        {"a\x1b[2Jb\nc", "a\\x1b[2Jb\\nc"},
        {std::string("\t\r\x7f\0", 4), "\\t\\r\\x7f\\x00"},
        {"a\\x1b", "a\\\\x1b"},
        {"\xff.qvn", "\\xff.qvn"},
        {"\xc3", "\\xc3"},                            // cut at the end
        {"\xe2\x82x", "\\xe2\\x82x"},                 // cut before another character
        {"\xc0\x80", "\\xc0\\x80"},                   // overlong NUL
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // beyond U+10FFFF
        {"\x80", "\\x80"},                            // stray continuation byte
        {"mapa\xc2\xa0si", "mapa\\u00a0si"},          // no-break space
        {"\xc2\x9b"
         "2J",
         "\\u009b2J"},                             // C1 control sequence introducer
        {"abc\xe2\x80\xae.gnp", "abc\\u202e.gnp"}, // right-to-left override
        {"\xef\xbb\xbf"
         "fin",
         "\\ufefffin"}, // byte order mark
        {"a\xe2\x80\x8b"
         "b",
         "a\\u200bb"},                       // zero-width space
        {"\xf3\xa0\x81\x81", "\\U000e0041"}, // tag letter A
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxEscapeText(c.text), c.shown) << c.shown;
}

TEST(TextEscapeTest, AnyBytesComeOutAsValidUtf8WithoutControlCharacters) {
    std::mt19937 random(4242);
    for (int k = 0; k < 20000; ++k) {
        std::string bytes(random() % 12, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random() % 4 == 0 ? 0x80 + random() % 0x40 : random() % 256);
        const std::string shown = AfxEscapeText(bytes);
        for (std::size_t i = 0; i < shown.size();) {
            const Utf8Character c = AfxDecodeUtf8(shown, i);
            ASSERT_NE(c.length, 0u) << AfxEscapeText(shown);
            ASSERT_FALSE(AfxIsControlCharacter(c.codePoint) || AfxIsInvisibleCharacter(c.codePoint))
                << AfxEscapeText(shown);
            i += c.length;
        }
    }
}

} // namespace
