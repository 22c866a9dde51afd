// The desktop's clipboard: what Copy puts on it (a picture and texts, each under its media type)
// and what Paste reads back. Other programs take the picture as an image (image/png and the other
// picture types the toolkit offers) and a "text/plain" text as plain text. Within the program
// the clipboard works on every platform, the offscreen one of the tests included. Interface
// thread only; nothing here before the toolkit has started (then every call fails or finds
// nothing).
#pragma once

#include "platform/core/Types.h"

#include <optional>
#include <string>
#include <vector>

class CBitmap;

// One text for the clipboard: its media type ("text/plain", "application/x-...") and its bytes
// (UTF-8 for "text/plain").
struct CClipboardText {
    std::string mimeType;
    std::string bytes;
};

// Replaces what the clipboard holds with picture (none when null or empty) and texts. FALSE when
// there is no clipboard.
BOOL AfxSetClipboard(const CBitmap* picture, const std::vector<CClipboardText>& texts);
// The media types the clipboard holds, as its owner offers them.
std::vector<std::string> AfxGetClipboardFormats();
// The clipboard's bytes under mimeType ("text/plain": its plain text in UTF-8), or nothing when
// it holds none of that type.
std::optional<std::string> AfxGetClipboardData(const std::string& mimeType);
// The clipboard's picture into picture; FALSE (picture left as it was) when it holds none.
BOOL AfxGetClipboardPicture(CBitmap& picture);
