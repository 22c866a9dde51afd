// Input that the interface tests give the simulation view as the user does, and a clock for
// checks that something does not happen.
#pragma once

#include "platform/core/CPoint.h"

class CFrameWnd;
class CWnd;

// Places a charge as the user does: chooses the positive or negative charge tool from the frame,
// clicks the view at a client point, and goes back to the move tool.
void ClickCharge(CFrameWnd& frame, CWnd& view, CPoint client, bool positive = true);

// A clock for checks that something does not happen while time passes: a hidden window whose
// timer ticks with the given period from construction on. Waiting for a number of its ticks gives
// every timer of the same period started earlier at least as many chances to run.
class TimerClock {
public:
    TimerClock(CWnd* parent, unsigned periodMs);
    ~TimerClock();
    TimerClock(const TimerClock&) = delete;
    TimerClock& operator=(const TimerClock&) = delete;
    int Ticks() const;

private:
    class Window;
    Window* m_window;
};
