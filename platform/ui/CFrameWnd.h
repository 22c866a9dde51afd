// CFrameWnd: the program's main window. LoadFrame creates it with the menu, accelerators and icon
// of one resource number and then calls OnCreate, where subclasses build their bars. It routes
// commands view -> document -> frame -> application, runs every command's update rule whenever
// the interface is refreshed (menus opening, idle time) and shows or hides the toolbar and status
// bar through ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR, with check marks. A status prompt of the
// menu item or button under the pointer goes to pane 0 of the status bar; "Listo" otherwise.
// Interface thread only.
#pragma once

#include "platform/ui/CControlBars.h"
#include "platform/ui/CWnd.h"

#include <string>
#include <vector>

class CView;

struct CREATESTRUCT {
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the top-level window for resource id; FALSE (and no window) if PreCreateWindow or
    // OnCreate refuses.
    BOOL LoadFrame(UINT resourceId);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Returns 0 to go on, -1 to make the creation fail.
    virtual int OnCreate(CREATESTRUCT* cs);

    CView* GetActiveView() const { return m_view; }
    // Before the window closes (its close button, the window manager, Salir): the main window
    // asks the application whether to save the changes (CWinApp::SaveAllModified), any other
    // frame its view's document. FALSE (Cancelar, or a failed save) keeps the window open.
    virtual BOOL CanCloseFrame();
    void SetActiveView(CView* view) { m_view = view; }
    // Takes a view that the document template made for this frame; the frame deletes it.
    void AdoptView(CView* view);

    BOOL OnCmdMsg(UINT id, CCmdUI* updateUI) override;
    // Translates the frame's accelerators: a key of the table sends its command (if enabled)
    // and is consumed, whoever handles the command.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Routes and executes a command as a menu item, accelerator or button would: a command that
    // its update rule shows disabled, or that nobody handles, does nothing (FALSE).
    BOOL SendCommand(UINT id);
    // Runs the update rule chain for one command; a command nobody handles comes back disabled.
    void UpdateCommandUI(CCmdUI* ui);
    // Refreshes the state of every toolbar button and menu item now.
    void UpdateAllCommandUI();
    // Puts one menu item per text, with commands firstId, firstId + 1, ..., in place of the
    // menu's item of command firstId (the placeholder, which shows again when texts is empty).
    // Replaces the items a previous call put there. A '&' in a text is shown as it is.
    void SetMenuItems(UINT firstId, const std::vector<std::string>& texts);

    void EnableDocking(DWORD alignment);
    void DockControlBar(CControlBar* bar);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);

    // Pane 0 of the status bar, if there is one.
    void SetMessageText(const std::string& text);
    // Pane 0 shows the status prompt of string id (the text before its "\n").
    void SetMessageText(UINT id);
    CStatusBar* GetMessageBar() const { return m_statusBar; }
    // Shows "<document title> - <application title>" in the caption.
    void UpdateFrameTitle();

    // Bars created with the ids AFX_IDW_TOOLBAR and AFX_IDW_STATUS_BAR register themselves here;
    // they are what ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR show and hide.
    // Every bar of the frame registers here (the idle-time refresh reaches its buttons) and
    // leaves when it is destroyed.
    void RegisterBar(CControlBar* bar);
    void UnregisterBar(CControlBar* bar);

private:
    CView* m_view = nullptr;
    std::vector<CView*> m_ownedViews;
    CToolBar* m_toolBar = nullptr;
    CStatusBar* m_statusBar = nullptr;
};
