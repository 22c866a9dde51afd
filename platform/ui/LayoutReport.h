// The layout report: when the environment variable QUORVANE_LAYOUT_FILE names a file, the program
// writes into it, shortly after start-up and again once the window has settled, where each toolbar
// button and the view lie on the screen. End-to-end tests read it to drive the program with
// synthetic input without depending on fonts or themes. Without the variable nothing happens.
// Interface thread only.
#pragma once

class CToolBar;
class CWnd;

// Lines written: "view <x> <y> <width> <height>" (the view's client area in screen pixels),
// "button <command id> <x> <y>" (centre of each button) and a final "end".
void AfxScheduleLayoutReport(CToolBar* toolBar, CWnd* view);
