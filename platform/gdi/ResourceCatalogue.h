// The resource catalogue: the program's menus, accelerators, toolbars, strings, cursors, dialog
// templates, pictures and version, identified by number. The program's resources library fills
// one catalogue and installs it at start-up; the platform reads it to build the interface and to
// load pictures.
// Pictures are named by paths inside the program's embedded resources (":/..."). Texts are UTF-8.
// Read-only after installation; interface thread only.
#pragma once

#include "platform/core/Types.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct MenuEntry {
    std::string text; // with '&' mnemonic and "\t" accelerator hint
    UINT id = 0;      // command; 0 for a separator or a pop-up
    bool separator = false;
    bool grayed = false;
    std::vector<MenuEntry> popup; // non-empty for a pop-up
};

struct AcceleratorEntry {
    UINT virtualKey = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    UINT command = 0;
};

struct ToolbarResource {
    int buttonWidth = 32;
    int buttonHeight = 32;
    std::vector<UINT> items; // command ids in order; 0 is a separator
    std::string imageStrip;  // one image of buttonWidth per button, in button order
};

struct CursorResource {
    std::string image;
    int hotX = 0;
    int hotY = 0;
};

enum class DialogItemKind {
    DefPushButton,
    PushButton,
    Static,
    Edit,
    AutoRadioButton,
    GroupBox,
    Icon,
    Bitmap
};

struct DialogItem {
    DialogItemKind kind = DialogItemKind::Static;
    int id = -1;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    bool groupStart = false;
    bool tabStop = false;
    bool border = false;
    bool autoHScroll = false;
    bool noPrefix = false;    // static text shown without mnemonic processing
    bool centerImage = false; // bitmap centred in its box (else at its top-left corner)
    UINT imageResource = 0;   // icon or bitmap number for Icon and Bitmap items
};

struct DialogResource {
    std::string caption;
    int cx = 0, cy = 0; // dialog units
    std::string font = "MS Shell Dlg";
    int pointSize = 8;
    std::vector<DialogItem> items; // template order = tab order
};

struct VersionResource {
    std::string fileVersion;
    std::string productVersion;
    std::map<std::string, std::string> strings; // FileDescription, InternalName, ...
    UINT language = 0;
    UINT codePage = 0;
};

struct CResourceCatalogue {
    std::map<UINT, std::string> strings;
    std::map<UINT, std::vector<MenuEntry>> menus; // top-level pop-ups in order
    std::map<UINT, std::vector<AcceleratorEntry>> accelerators;
    std::map<UINT, ToolbarResource> toolbars;
    std::map<UINT, CursorResource> cursors;
    std::map<UINT, DialogResource> dialogs;
    std::map<UINT, std::string> bitmaps;            // picture path
    std::map<UINT, std::vector<std::string>> icons; // picture paths, several sizes
    VersionResource version;
};

// The entries that a catalogue's tables are written with.
namespace catalogue {

inline MenuEntry Item(const char* text, UINT id, bool grayed = false) {
    MenuEntry entry;
    entry.text = text;
    entry.id = id;
    entry.grayed = grayed;
    return entry;
}

inline MenuEntry Separator() {
    MenuEntry entry;
    entry.separator = true;
    return entry;
}

inline MenuEntry Popup(const char* text, std::vector<MenuEntry> items) {
    MenuEntry entry;
    entry.text = text;
    entry.popup = std::move(items);
    return entry;
}

// The modifiers of an accelerator, combined with '|'.
enum Modifier : unsigned { NoModifier = 0, Ctrl = 1, Shift = 2, Alt = 4 };

inline AcceleratorEntry Key(UINT virtualKey, unsigned modifiers, UINT command) {
    AcceleratorEntry entry;
    entry.virtualKey = virtualKey;
    entry.ctrl = (modifiers & Ctrl) != 0;
    entry.shift = (modifiers & Shift) != 0;
    entry.alt = (modifiers & Alt) != 0;
    entry.command = command;
    return entry;
}

inline DialogItem Control(DialogItemKind kind, int id, const char* text, int x, int y, int cx,
                          int cy) {
    DialogItem item;
    item.kind = kind;
    item.id = id;
    item.text = text;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

} // namespace catalogue

// Installs the catalogue the platform reads (kept by reference: it must outlive the program).
void AfxSetResourceCatalogue(const CResourceCatalogue* catalogue);
const CResourceCatalogue& AfxGetResourceCatalogue();
// A string of the catalogue, or an empty string.
std::string AfxLoadString(UINT id);
