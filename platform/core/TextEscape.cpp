#include "platform/core/TextEscape.h"

#include <array>
#include <utility>

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHex(std::string& out, char32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out.push_back(kHexDigits[(value >> shift) & 0xF]);
}

} // namespace

Utf8Character AfxDecodeUtf8(std::string_view text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The allowed range of the second byte rules out overlong forms, surrogates and code points
    // beyond U+10FFFF; the later bytes are plain continuation bytes.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {};
    }
    if (text.size() - at < length)
        return {};
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return {};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return {codePoint, length};
}

bool AfxIsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool AfxIsInvisibleCharacter(char32_t c) {
    static constexpr std::array<std::pair<char32_t, char32_t>, 17> kRanges = {{
        {0x00A0, 0x00A0},   // no-break space
        {0x00AD, 0x00AD},   // soft hyphen
        {0x034F, 0x034F},   // combining grapheme joiner
        {0x061C, 0x061C},   // Arabic letter mark
        {0x115F, 0x1160},   // Hangul fillers
        {0x17B4, 0x17B5},   // Khmer inherent vowels
        {0x180B, 0x180F},   // Mongolian variation selectors and vowel separator
        {0x2000, 0x200F},   // typographic spaces, zero-width characters, direction marks
        {0x2028, 0x202F},   // line and paragraph separators, embeddings, narrow no-break space
        {0x205F, 0x206F},   // medium space, word joiner, invisible operators, isolates
        {0x3000, 0x3000},   // ideographic space
        {0x3164, 0x3164},   // Hangul filler
        {0xFEFF, 0xFEFF},   // byte order mark, zero-width no-break space
        {0xFFA0, 0xFFA0},   // half-width Hangul filler
        {0xFFF9, 0xFFFB},   // interlinear annotation marks
        {0x1D173, 0x1D17A}, // musical formatting characters
        {0xE0000, 0xE007F}, // tags
    }};
    for (const auto& [first, last] : kRanges)
        if (c >= first && c <= last)
            return true;
    return false;
}

std::string AfxEscapeText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Character c = AfxDecodeUtf8(bytes, i);
        if (c.length == 0) {
            out.append("\\x");
            AppendHex(out, static_cast<unsigned char>(bytes[i]), 2);
            ++i;
            continue;
        }
        switch (c.codePoint) {
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (c.codePoint < 0x20 || c.codePoint == 0x7F) {
                out.append("\\x");
                AppendHex(out, c.codePoint, 2);
            } else if (AfxIsControlCharacter(c.codePoint) || AfxIsInvisibleCharacter(c.codePoint)) {
                const bool wide = c.codePoint > 0xFFFF;
                out.append(wide ? "\\U" : "\\u");
                AppendHex(out, c.codePoint, wide ? 8 : 4);
            } else {
                out.append(bytes.substr(i, c.length));
            }
            break;
        }
        i += c.length;
    }
    return out;
}
