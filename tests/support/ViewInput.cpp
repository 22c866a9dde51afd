/*
 * Simulates a charge click through frame commands and mouse events on the view, and counts timer
 * ticks in a small window that TimerClock owns.
 */
#include "ViewInput.h"

#include "platform/testing/TestSupport.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/WindowStyles.h"
#include "resources/Resource.h"

void ClickCharge(CFrameWnd& frame, CWnd& view, CPoint client, bool positive) {
    frame.SendCommand(positive ? ID_TOOL_POSITIVE : ID_TOOL_NEGATIVE);
    AfxSimulateMouse(&view, TestMouse::LeftDown, client);
    AfxSimulateMouse(&view, TestMouse::LeftUp, client);
    frame.SendCommand(ID_TOOL_MOVE);
}

class TimerClock::Window : public CWnd {
public:
    void OnTimer(UINT_PTR) override { ++ticks; }
    int ticks = 0;
};

TimerClock::TimerClock(CWnd* parent, unsigned periodMs) : m_window(new Window) {
    m_window->CreateEx(WS_POPUP, CRect(0, 0, 1, 1), parent);
    m_window->SetTimer(1, periodMs);
}

TimerClock::~TimerClock() {
    // The timer is stopped and the window destroyed before the object that receives OnTimer is
    // deleted.
    m_window->KillTimer(1);
    m_window->DestroyWindow();
    delete m_window;
}

int TimerClock::Ticks() const {
    return m_window->ticks;
}
