// UTF-8 as the program checks it and shows it: decoding one character, which characters are
// control or invisible characters, and a text (a file's name, a word of a file) made safe to
// print on a terminal or show in a message. Plain standard library, any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One character of a UTF-8 text: its code point and the bytes it takes. length is 0 when the
// bytes at that place are not UTF-8: a stray continuation byte, a cut sequence, an overlong
// form, a surrogate, or a code point beyond U+10FFFF.
struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

// The character that starts at text[at] (at < text.size()).
Utf8Character AfxDecodeUtf8(std::string_view text, std::size_t at);

// C0 controls (U+0000 ... U+001F), DEL (U+007F) and C1 controls (U+0080 ... U+009F): characters
// that a terminal may act on instead of showing them.
bool AfxIsControlCharacter(char32_t c);

// Characters that show as nothing or as an ordinary space although they are not one: the
// no-break and other typographic spaces, zero-width characters and joiners, the soft hyphen,
// direction marks and overrides, line and paragraph separators, the byte order mark, and tags.
// A word holding one looks like another word, or like two.
bool AfxIsInvisibleCharacter(char32_t c);

// bytes as they are shown in a message, so that every byte of a name can be read from it and
// nothing in it acts on the terminal: a backslash becomes "\\"; LF, CR and tab "\n", "\r" and
// "\t"; any other C0 control or DEL, and each byte that is not part of valid UTF-8, "\xHH"; a C1
// control or an invisible character "\uHHHH" (above U+FFFF "\UHHHHHHHH"), in lower-case hex.
// Everything else is kept as it is.
std::string AfxEscapeText(std::string_view bytes);
