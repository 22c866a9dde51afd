// Checks on text the program writes for people: well-formed UTF-8, and text a terminal shows as
// it is. Header-only; shared by the scene file's and the command line's tests.
#pragma once

#include <cstddef>
#include <string_view>

// Well-formed UTF-8 (structure only: lead bytes and their continuation bytes); with
// plainOnly, also no control character other than the line end.
inline bool IsUtf8(std::string_view text, bool plainOnly = false) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        if (plainOnly && ((c < 0x20 && c != '\n') || c == 0x7F))
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// Well-formed UTF-8 without control characters other than the line end: what a terminal shows
// as it is.
inline bool IsPlainText(std::string_view text) {
    return IsUtf8(text, true);
}
