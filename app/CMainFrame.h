// CMainFrame: the program's main window. It carries the menu, accelerators and icon of the main
// resource, a dockable toolbar with every simulation command, a status bar with the message pane,
// the pane for the words under the view's keyboard cursor and the three keyboard indicators, and
// the simulation view as its client. At the end of its creation it puts up the splash picture.
// Interface thread only.
#pragma once

#include "platform/ui/CControlBars.h"
#include "platform/ui/CFrameWnd.h"

class CMainFrame : public CFrameWnd {
public:
    CMainFrame() = default;
    // Takes down a splash picture still showing over the frame; then the members go in reverse
    // order: the status bar first, then the toolbar, then the frame.
    ~CMainFrame() override;

    int OnCreate(CREATESTRUCT* cs) override;

    CToolBar& GetToolBar() { return m_wndToolBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }

private:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
};
