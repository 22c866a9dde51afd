// CWnd: a window of the program. It owns a toolkit widget (hidden behind Impl) and turns the
// toolkit's events into the virtual handlers below: paint, size, background erase, mouse buttons
// and moves, keys, timers and the cursor query. Handlers run on the interface thread; workers
// never touch a window.
#pragma once

#include "platform/core/CCmdTarget.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"
#include "platform/core/Types.h"
#include "platform/ui/WindowStyles.h"

#include <memory>
#include <string>

class CDC;
class CFrameWnd;
struct MSG;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    // True while the toolkit window exists (between creation and destruction).
    bool IsWindow() const;
    // Creates a plain window: with WS_CHILD a child of parent at rect in the parent's client
    // pixels; otherwise a pop-up owned by parent (frameless unless WS_CAPTION) at rect in screen
    // pixels. WS_VISIBLE shows it. FALSE if the window exists already or a child has no parent.
    BOOL CreateEx(DWORD style, const CRect& rect, CWnd* parent, const std::string& title = {});

    // Client area in device pixels; left and top are 0.
    void GetClientRect(CRect* rect) const;
    // Marks the whole client area for repainting. erase is accepted for symmetry: before every
    // paint handler OnEraseBkgnd runs, and only its FALSE clears the background (to white).
    void Invalidate(BOOL erase = TRUE);
    // Marks a rectangle in device pixels (null: all) for repainting.
    void InvalidateRect(const CRect* rect, BOOL erase = TRUE);
    // While the paint handler runs: the client-pixel rectangle that the window system asks to
    // have painted, which may be larger than what the program invalidated (a Wayland compositor
    // may ask for a whole new buffer, and whatever a paint leaves out then shows through).
    // Outside painting (a paint handler called directly): an empty rectangle, nothing asked.
    CRect GetPaintArea() const;
    // Paints pending invalid areas at once, before returning.
    void UpdateWindow();

    // Window timers: OnTimer(id) is called every elapse milliseconds on the interface thread
    // until KillTimer. Setting an id that runs restarts it with the new period. As on the
    // original system, periods below 10 ms run at 10 ms.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);
    bool IsTimerRunning(UINT_PTR id) const;

    // Cursor. SetCursorResource shows the program's cursor with that resource number over this
    // window (loaded from the resources every time); SetDefaultCursor shows the standard arrow.
    void SetCursorResource(UINT resourceId);
    void SetDefaultCursor();
    // Runs the cursor query (OnSetCursor) now, for the pointer's current position.
    void RefreshCursor();
    // Pointer position in this window's client pixels.
    CPoint GetCursorPosClient() const;

    void SetFocus();
    void EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    void ShowWindow(int showCommand);
    BOOL IsWindowVisible() const;
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    // What the desktop accessibility interface (a screen reader) reports of the window: its
    // name and its description. A change is announced to the readers listening; setting the
    // value it has already announces nothing.
    void SetAccessibleName(const std::string& name);
    std::string GetAccessibleName() const;
    void SetAccessibleDescription(const std::string& description);
    std::string GetAccessibleDescription() const;
    // Tells the screen readers listening a short message about this window at once (what the
    // keyboard cursor is over, what an action just did), once per call and in order, a message
    // equal to the one before too: a notification in the window's status bar that shows itself
    // (see AfxAnnounceAccessible). The last message is kept and can be read back.
    void AnnounceAccessible(const std::string& message);
    std::string GetLastAnnouncement() const;
    // Moves a pop-up to the centre of its owner's window (or of the screen without owner). A
    // pop-up drawn inside its owner's window stays centred as that window is shown and resized.
    void CenterWindow();
    // Places the window at rect (parent client pixels for a child, screen pixels otherwise).
    void MoveWindow(const CRect& rect);
    // Destroys the toolkit window (and its timers); the CWnd object stays and may be reused.
    void DestroyWindow();
    // The help text the desktop accessibility interface reports of the window (how to use it),
    // read by a screen reader on request.
    void SetAccessibleHelp(const std::string& help);
    std::string GetAccessibleHelp() const;

    // The frame window that contains this window, or null.
    CFrameWnd* GetParentFrame() const;
    CWnd* GetParent() const { return m_parent; }

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

    // Message handlers, called by the platform. Defaults do nothing (OnPaint of a view calls
    // OnDraw; OnSetCursor returning FALSE shows the standard arrow; OnEraseBkgnd returns FALSE).
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    // The second press of a double click comes as a double click, not as another press.
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    // Moves over the client area. A move outside it while a button is held, which the toolkit
    // still reports to the window where the press began, is not passed on.
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonDblClk(UINT flags, CPoint point);
    virtual void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags);
    virtual void OnTimer(UINT_PTR id);
    // hitTest and message are 0 when the program asks for a fresh cursor itself.
    virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    // A key or mouse message for this window or one of its children, before it is dispatched;
    // TRUE consumes it. The default consumes nothing.
    virtual BOOL PreTranslateMessage(MSG* msg);

protected:
    // Used by subclasses that create their toolkit window.
    void AttachImpl(std::unique_ptr<Impl> impl);
    void SetParentWnd(CWnd* parent) { m_parent = parent; }

private:
    std::unique_ptr<Impl> m_impl;
    CWnd* m_parent = nullptr;
    std::string m_lastAnnouncement;
};
