// Test support for interface tests on the toolkit's offscreen platform: starting the toolkit
// without an application object's InitInstance, running pending events, feeding real input
// events through the application-wide filter to a window, and reading what the user would see
// of menus, toolbar buttons, status panes and cursors (texts, states, accessible names) without
// touching the toolkit from the tests. Built only with the tests, never into the program.
// Interface thread only.
#pragma once

#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"
#include "platform/core/Types.h"

#include <string>
#include <vector>

class CBitmap;
class CWnd;
class CFrameWnd;
class CToolBar;
class CStatusBar;

// Starts the toolkit (offscreen unless QT_QPA_PLATFORM says otherwise). Call once from main.
void AfxInitToolkitForTests(int& argc, char** argv);
// Processes pending events, timers included, for about ms milliseconds (0: only what is pending).
void AfxPumpMessages(int ms = 0);

// LeftDoubleClick is the second press of a double click, as the toolkit reports it (it comes
// after a LeftDown and a LeftUp, and is followed by a LeftUp).
enum class TestMouse { LeftDown, LeftUp, RightDown, Move, LeftDoubleClick };
// Delivers a mouse event at a client point of wnd as the toolkit would (filter first). The point
// may lie outside the client area: with a button held, the toolkit reports moves there too.
void AfxSimulateMouse(CWnd* wnd, TestMouse kind, CPoint clientPoint);
// Delivers a key press (and release) to wnd as the toolkit would; modifiers: MK_SHIFT,
// MK_CONTROL, or 0x10000 (MK_ALT) for Alt.
void AfxSimulateKey(CWnd* wnd, UINT virtualKey, UINT modifiers = 0);
// Asks a top-level window to close as its close button or the window manager does (the window
// may refuse); pending events are processed.
void AfxCloseWindowAsUser(CWnd* wnd);
// Resizes a window's client area now (size events delivered).
void AfxResizeClient(CWnd* wnd, int width, int height);
// Where a window lies in the client area of its top-level window (for a pop-up drawn inside its
// owner's window: in the owner's).
CRect AfxGetRectInTopLevel(CWnd* wnd);
// What the screen shows of a window's client area, as the paints so far have left it: no paint
// is made for it. FALSE when the platform keeps no picture of the window (it is not shown yet).
BOOL AfxGrabClient(CWnd* wnd, CBitmap* into);
// True when both pictures have the same size and every pixel the same colour.
bool AfxSamePixels(const CBitmap& a, const CBitmap& b);

// One item of a menu as it is shown.
struct TestMenuItem {
    UINT id = 0; // command, 0 for separators and pop-ups
    std::string text;
    bool separator = false;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
};
// Titles of the menu bar's pop-ups, in order.
std::vector<std::string> AfxGetMenuTitles(CFrameWnd* frame);
// Opens pop-up index of the menu bar as the user would (its update rules run), reads its items
// and closes it again.
std::vector<TestMenuItem> AfxOpenMenu(CFrameWnd* frame, int popupIndex);
// Opens the pop-up of a menu item (text with its mnemonic, as shown) inside pop-up index of the
// menu bar as the user would, both update rules run, reads its items and closes both; empty when
// there is no such pop-up.
std::vector<TestMenuItem> AfxOpenSubmenu(CFrameWnd* frame, int popupIndex, const std::string& text);
// Chooses the visible, enabled menu item of command id as the user would; false if there is
// none.
bool AfxChooseMenuItem(CFrameWnd* frame, UINT id);
// Moves the pointer onto (enter) or off (leave) toolbar entry index.
void AfxHoverToolbarButton(CToolBar* bar, int index, bool enter);
// Highlights the menu item of command id, as the pointer resting on it does.
void AfxHoverMenuItem(CFrameWnd* frame, UINT id);
// Clicks toolbar entry index as the user would.
void AfxClickToolbarButton(CToolBar* bar, int index);

// What the desktop accessibility interface reports of an element.
struct TestAccessible {
    bool found = false;
    // "push button", "check box", "radio button", or "other".
    std::string role;
    std::string name;
    std::string description;
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
};
TestAccessible AfxAccessibleToolbarButton(CToolBar* bar, int index);
// The cursor shown over a window: the standard arrow, or a picture with its hot spot.
struct TestCursor {
    bool arrow = true;
    CSize size;
    CPoint hotSpot;
};
TestCursor AfxGetWindowCursor(CWnd* wnd);
TestAccessible AfxAccessibleStatusPane(CStatusBar* bar, int index);

// A static text or picture of an open dialog: its text (empty for a picture), the name a screen
// reader reads, its box in the dialog's client pixels and the size it needs to show whole (the
// font's line height for a text, the picture's size).
struct TestDialogStatic {
    std::string text;
    std::string accessibleName;
    bool picture = false;
    CRect box;
    CSize needed;
};
std::vector<TestDialogStatic> AfxGetDialogStatics(CWnd* dialog);
