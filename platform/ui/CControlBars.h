// CControlBar, CToolBar and CStatusBar: the frame's bars. The toolbar takes its buttons, images,
// tooltips and status prompts from the resource catalogue; it can float and dock on every side
// the frame allows. The status bar shows a message pane (pane 0), maybe more message panes, and
// indicator panes.
// Both expose their texts and states to the desktop accessibility interface. The toolbar's
// buttons are in the keyboard's Tab order (the arrows, Home and End move along the bar, Space and
// Enter run a button, Escape goes back to the view). Interface thread only.
#pragma once

#include "platform/ui/CWnd.h"
#include "platform/ui/WindowStyles.h"

class CFrameWnd;

#include <string>

class CControlBar : public CWnd {
public:
    // A bar leaves its frame's list when it is destroyed.
    ~CControlBar() override;
    void EnableDocking(DWORD alignment);
    UINT GetDlgCtrlID() const { return m_id; }
    // Shown in its frame (or floating), whether or not the frame itself is on screen yet.
    bool IsBarVisible() const;

protected:
    UINT m_id = 0;
};

class CToolBar : public CControlBar {
public:
    BOOL CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, const CRect& borders, UINT id);
    // Loads buttons (command ids, 0 for separators) and the image strip of toolbar resource id.
    BOOL LoadToolBar(UINT resourceId);

    // Entries in order, separators included.
    int GetCount() const;
    // Command id of an entry, 0 for a separator.
    UINT GetItemID(int index) const;
    std::string GetButtonTooltip(int index) const;
    // The status prompt of a button: the text before the "\n" of its command's string.
    std::string GetButtonPrompt(int index) const;
    bool IsButtonEnabled(int index) const;
    bool IsButtonChecked(int index) const;
    // Runs the update rule of every button through target and shows the results.
    void OnUpdateCmdUI(CFrameWnd* target);
    // Where the toolbar is docked: CBRS_ALIGN_TOP etc., or 0 while floating.
    DWORD GetDockSide() const;
};

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD style, UINT id);
    // Pane i shows the text of string ids[i]; ID_SEPARATOR (0) makes a stretching message pane.
    // The first message pane starts with the idle message; further ones start empty, share the
    // stretch and never make the window wider than it is.
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const;
    // The index of the pane with that id, or -1.
    int CommandToIndex(UINT id) const;
    // Gives pane index the id, so that CommandToIndex finds it (a message pane taken for one
    // purpose). The pane keeps its kind; style and width are accepted for symmetry.
    BOOL SetPaneInfo(int index, UINT id, UINT style, int width);
    // update: repaint at once instead of at the next idle time.
    BOOL SetPaneText(int index, const std::string& text, BOOL update = TRUE);
    std::string GetPaneText(int index) const;
};
